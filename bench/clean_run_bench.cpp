// Cleans the files lying directly in one folder for good, through the same run as the
// "Cleaning selected" command, without a sink. Prints the result texts to stderr.
#include "engine/clean_run.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    CCleanRunParams params;
    params.m_items.resize(1);
    params.m_items[0].m_record.SetPath(argv[1]);
    params.m_bClean = true;
    CStopFlag stop{0};
    const CCleanResultTexts texts = CleanResultTexts(RunSelected(params, stop));
    std::fprintf(stderr, "%s\n%s\n", texts.m_strText.c_str(), texts.m_strNote.c_str());
    return texts.m_strNote.empty() ? 0 : 1;
}
