#pragma once

#include "engine/worker.h"
#include "search/search_folder_tree.h"
#include "ui/user_io.h"

#include <QString>
#include <functional>
#include <mutex>
#include <string>
#include <variant>
#include <vector>

class QPushButton;
class QWidget;

// The folders a search could not list. On a Linux desktop a search of "/" meets dozens of
// them, so only the first one of a search shows its box (with the folder below the text);
// that box lets the user go on showing them, go on without showing further ones, or stop
// the search. Every failure is counted for the summary and kept for the details list that
// the dialog's "Unread folders" button opens. Fed one failure at a time from the worker's
// thread, however the reports reach the window.
class CListingFailures
{
public:
    // text gives the box's text for an error number; the folder is added below it.
    CListingFailures(QWidget* pDialog, std::function<QString(int nError)> text, QString caption,
                     CUserIO::Icon icon);

    // The button that opens the details list; hidden while no failure is left to show.
    QPushButton* DetailsButton() const { return m_pDetails; }

    // Interface thread, before a search starts: forgets the last search's failures.
    void Begin();
    // Worker's thread: a folder that could not be listed. Sets nStop when the user stops
    // the search.
    void Failed(const std::string& strFolder, int nError, CStopFlag& nStop);
    // Worker's thread: takes a search's event when it is a folder that could not be listed
    // (as Failed does); false for any other event.
    template <class Event>
    bool Take(const Event& event, CStopFlag& nStop)
    {
        const auto* pFailed = std::get_if<CSearchListingFailed>(&event);
        if (pFailed)
            Failed(pFailed->m_strFolder, pFailed->m_nError, nStop);
        return pFailed != nullptr;
    }
    // Interface thread, after the search ended: shows the details button when any failed,
    // and gives what the search's summary ends with: "; N folders could not be read", or
    // empty when none failed.
    QString End();

private:
    struct CFailure
    {
        std::string m_strFolder;
        int m_nError = 0;
    };
    int Count() const;
    // "N folders could not be read", or empty when none failed.
    QString Summary() const;
    void ShowDetails();

    QWidget* const m_pDialog;
    const std::function<QString(int)> m_text;
    const QString m_caption;
    const CUserIO::Icon m_nIcon;
    QPushButton* m_pDetails;

    mutable std::mutex m_mutex;
    std::vector<CFailure> m_failures;
    bool m_bQuiet = false;
};
