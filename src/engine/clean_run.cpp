#include "engine/clean_run.h"

#include "engine/scan_folder.h"
#include "model/folder_data.h"
#include "model/kv_date_time.h"

#include <clocale>
#include <cstdio>
#include <locale.h>

namespace {

constexpr double kKilobytesPerByte = 0.0009765625;

// printf into a string with the C locale's decimal point, whatever locale the program
// runs in, so "5.9 KB" never turns into "5,9 KB".
class CCNumericFormat
{
public:
    CCNumericFormat() : m_c(newlocale(LC_NUMERIC_MASK, "C", locale_t(nullptr)))
    {
        if (m_c)
            m_old = uselocale(m_c);
    }
    ~CCNumericFormat()
    {
        if (m_c) {
            uselocale(m_old);
            freelocale(m_c);
        }
    }
    CCNumericFormat(const CCNumericFormat&) = delete;
    CCNumericFormat& operator=(const CCNumericFormat&) = delete;

    template <class... Args>
    std::string operator()(const char* fmt, Args... args) const
    {
        const int n = std::snprintf(nullptr, 0, fmt, args...);
        std::string s(size_t(n > 0 ? n : 0), '\0');
        std::snprintf(s.data(), s.size() + 1, fmt, args...);
        return s;
    }

private:
    locale_t m_c;
    locale_t m_old = LC_GLOBAL_LOCALE;
};

double Kilobytes(int64_t nBytes) { return double(nBytes) * kKilobytesPerByte; }

} // namespace

void RunSelected(const CCleanRunParams& params, std::atomic<int>& nCancel, CCleanRunSink& sink)
{
    const CCNumericFormat format;
    const bool bClean = params.m_bClean;
    ScanState state;
    long long nFoldersDone = 0;
    long long nMissing = 0;

    if (params.m_rows.empty())
        return;
    const int nRows = int(params.m_rows.size());
    sink.SetRange(0, nRows, 1);

    CFolderData record;
    for (int nRow : params.m_rows) {
        if (nCancel.load() != 0)
            break;
        if (!sink.FetchRecord(nRow, record))
            break;
        const std::string strPath(record.GetPath());
        sink.SetMessage(format(bClean ? "Clean folder:\n%s" : "Scan folder:\n%s", strPath.c_str()));
        state.SetFolder(record);
        if (ScanFolder(state, bClean, params.m_bRecycle) == 1) {
            ++nFoldersDone;
            if (bClean)
                sink.StoreResult(nRow, strPath, state.m_strResult, CKVDateTime::Now());
        } else {
            // No listing on this system means "no more files": every failure is a folder
            // that is gone or cannot be read.
            sink.UnselectRow(nRow);
            ++nMissing;
        }
        const int nPos = sink.StepIt();
        sink.SetTitle(format(bClean ? "Clean selected: %d%%" : "Analyze selected: %d%%",
                             int(int64_t(nPos) * 100 / nRows)));
    }

    sink.HideBar();

    std::string strTitle = bClean ? "Clean's result" : "Analyze's result";
    if (nCancel.load() != 0)
        strTitle += " (user break)";

    const long long nFound = state.m_nFoundFiles;
    const long long nRemoved = state.m_nRemovedFiles;
    const std::string strText =
        bClean ? format("Found:\t\t%lld file(s) in %lld selected folder(s)\nRemoved:\t%lld file(s)\n"
                        "Total found:\t%.0f bytes (%.1f KB)\nTotal deleted:\t%.0f bytes (%.1f KB)",
                        nFound, nFoldersDone, nRemoved, double(state.m_nFoundBytes),
                        Kilobytes(state.m_nFoundBytes), double(state.m_nRemovedBytes),
                        Kilobytes(state.m_nRemovedBytes))
               : format("Found for clean:\n\t%lld file(s) in %lld selected folder(s)\nTotal size:\n"
                        "\t%.0f bytes (%.1f KB)",
                        nFound, nFoldersDone, double(state.m_nFoundBytes),
                        Kilobytes(state.m_nFoundBytes));

    std::string strNote;
    if (nMissing > 0)
        strNote = format("Note: %lld folder(s) is not exist. Your folderlist needs for refresh.\n"
                         "This folder(s) now marked as unselected.",
                         nMissing);
    else if (bClean && nFound > nRemoved)
        strNote = format("Note: %lld file(s) not were removed.", nFound - nRemoved);

    nCancel.store(1);
    sink.SetDoneLook(true);
    sink.SetTitle(strTitle);
    sink.SetMessage(strText);
    sink.SetButtonText("Close");
    sink.ShowNote(strNote, false);
}
