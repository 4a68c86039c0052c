#pragma once

#include <QIcon>
#include <QTimer>
#include <QWidget>

// The search animation of "File Clean": a magnifier circling over a folder, stepped by a
// timer while it plays, standing still on its frame otherwise.
class CSearchAnimation : public QWidget
{
public:
    static constexpr int kFrames = 12;

    explicit CSearchAnimation(QWidget* pParent = nullptr);

    // From the first frame, repeating without end.
    void Play();
    // Stays on the frame shown.
    void Stop();
    bool IsPlaying() const { return m_timer.isActive(); }
    int Frame() const { return m_nFrame; }

    QSize sizeHint() const override { return {48, 40}; }

protected:
    void paintEvent(QPaintEvent* pEvent) override;

private:
    QTimer m_timer;
    int m_nFrame = 0;
    const QIcon m_folder;
    const QIcon m_glass;
};
