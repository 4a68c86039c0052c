// Cleans the files lying directly in one folder for good, through the same run as the
// "Cleaning selected" command, with a sink that shows nothing. Prints the counts to stderr.
#include "engine/clean_run.h"
#include "model/folder_data.h"
#include "model/kv_date_time.h"

#include <cstdio>

namespace {

class CQuietSink : public CCleanRunSink
{
public:
    explicit CQuietSink(const char* pszFolder) { m_record.SetPath(pszFolder); }
    void SetRange(int, int, int) override {}
    void SetMessage(const std::string& text) override { m_strLast = text; }
    int StepIt() override { return 0; }
    void SetTitle(const std::string&) override {}
    void HideBar() override {}
    void SetDoneLook(bool) override {}
    void SetButtonText(const std::string&) override {}
    void ShowNote(const std::string& text, bool) override { m_strNote = text; }
    bool FetchRecord(int, CFolderData& record) override
    {
        record = m_record;
        return true;
    }
    void StoreResult(int, const std::string&, const std::string&, const CKVDateTime&) override {}
    void UnselectRow(int) override {}

    std::string m_strLast;
    std::string m_strNote;

private:
    CFolderData m_record;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    CQuietSink sink(argv[1]);
    CCleanRunParams params;
    params.m_rows = {0};
    params.m_bClean = true;
    std::atomic<int> nCancel{0};
    RunSelected(params, nCancel, sink);
    std::fprintf(stderr, "%s\n%s\n", sink.m_strLast.c_str(), sink.m_strNote.c_str());
    return sink.m_strNote.empty() ? 0 : 1;
}
