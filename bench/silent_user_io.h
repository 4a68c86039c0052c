#pragma once

#include "ui/qt_user_io.h"

// The windows' seam without the boxes: nobody answers them during a measurement.
class CSilentUserIO : public CQtUserIO
{
public:
    Answer MessageBox(const QString&, const QString&, Icon, Buttons buttons) override
    {
        return buttons == btnOK ? ansOK : ansNo;
    }
};
