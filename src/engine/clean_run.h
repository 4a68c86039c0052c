#pragma once

#include <atomic>
#include <string>
#include <vector>

class CFolderData;
struct CKVDateTime;

// What the analyze or clean run reports and asks while it works. The run calls it on its
// own thread; the window side carries each call out on the interface thread and returns
// only when it is done, so the order of the calls is the order of their effects.
class CCleanRunSink
{
public:
    virtual ~CCleanRunSink() = default;

    // The progress window's operations.
    virtual void SetRange(int nLower, int nUpper, int nStep) = 0;
    virtual void SetMessage(const std::string& text) = 0;
    // The bar's position before the step (0 once the window has closed).
    virtual int StepIt() = 0;
    virtual void SetTitle(const std::string& text) = 0;
    virtual void HideBar() = 0;
    virtual void SetDoneLook(bool bDone) = 0;
    virtual void SetButtonText(const std::string& text) = 0;
    virtual void ShowNote(const std::string& text, bool bSilent) = 0;

    // A copy of the record behind the row, so the run never reads a record the list may
    // change; false when the row can no longer be visited (the run then ends its loop).
    virtual bool FetchRecord(int nRow, CFolderData& record) = 0;
    // Stamps the record behind the row with the clean's result and date, in that order,
    // unless the row no longer holds the folder strPath.
    virtual void StoreResult(int nRow, const std::string& strPath, const std::string& strResult,
                             const CKVDateTime& dtClean) = 0;
    // Unselects the row and takes the focus mark from it.
    virtual void UnselectRow(int nRow) = 0;
};

// The parameters of one run: the selected rows in list order and what to do with them.
struct CCleanRunParams
{
    std::vector<int> m_rows;
    bool m_bClean = false;
    bool m_bRecycle = false;
};

// The worker body of "Analyzing selected" and "Cleaning selected": visits the rows until
// they are done or nCancel is found non-zero before a row, then writes the totals, the
// result title and the note into the sink and sets nCancel to 1.
void RunSelected(const CCleanRunParams& params, std::atomic<int>& nCancel, CCleanRunSink& sink);
