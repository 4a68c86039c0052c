/*
 * Checks the rules that decide which file names a folder record's cleaning options take: the clean
 * mode the record reports, the extension list built for that mode, how an extension is cut from a
 * name, how a list is searched, and the final per-name decision. Each table builds a record
 * through a setup callback, derives the expected values from it, and streams the case label so a
 * failure names its row.
 */
#include "engine/selection_rules.h"
#include "model/folder_data.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace
{
using RecordSetup = std::function<void(CFolderData&)>;

// Passes an empty CKVDateTime instead of using the default constructor, which the folder data
// tests show stamps the current time; the setup callback then switches options on before the
// record is returned.
CFolderData MakeRecord(const RecordSetup& setup)
{
    CFolderData record(CKVDateTime{});
    setup(record);
    return record;
}

// Which names a record's options take, judged as a run does: mode, list and switch once.
struct TakenCase
{
    const char* name;
    bool taken;
};

// Mode, list and switch are derived once, in that order, so every name in cases is judged against
// the same triple; what labels the setting in failure messages.
void ExpectTaken(const RecordSetup& setup, std::initializer_list<TakenCase> cases, const char* what)
{
    const CFolderData record = MakeRecord(setup);
    const int32_t nMode = record.GetCleanMode();
    // The list depends on the mode: the table below expects it empty in mode 0 and, in mode 2,
    // built from the include list alone.
    const std::string list = BuildExtensionList(record, nMode);
    // The switch is read from the record without the mode, so an exclude option can still set it
    // while include-only governs.
    const bool bSwitch = NoExtensionSwitch(record);
    for (const auto& c : cases)
        EXPECT_EQ(IsFileTaken(c.name, nMode, list, bSwitch), c.taken) << what << ": " << c.name;
}
} // namespace

// Mode 1 comes from any exclude option and mode 2 from any include option, and mode 2 outranks
// mode 1. The list joins fixed program and library entries, each ending in a comma, then the
// custom text.
TEST(SelectionRules, BuildExtensionList)
{
    struct Case
    {
        const char* what;
        RecordSetup setup;
        int32_t mode;
        const char* list;
    };
    const Case cases[] = {
        {"no option", [](CFolderData&) {}, 0, ""},
        {"program", [](CFolderData& r) { r.m_bExcludeProgram = 1; }, 1, "exe,com,"},
        {"program and library",
         [](CFolderData& r) { r.m_bExcludeProgram = r.m_bExcludeLibrary = 1; }, 1,
         "exe,com,dll,lib,"},
        {"all three",
         [](CFolderData& r) {
             r.m_bExcludeProgram = r.m_bExcludeLibrary = r.m_bExcludeCustom = 1;
             r.SetExcludeList("prg,obj");
         },
         1, "exe,com,dll,lib,prg,obj"},
        {"custom list without its option",
         [](CFolderData& r) {
             // The custom text is set but its option stays off, so only the library entries reach
             // the list.
             r.m_bExcludeLibrary = 1;
             r.SetExcludeList("prg");
         },
         1, "dll,lib,"},
        {"custom kept as typed",
         [](CFolderData& r) {
             // The custom text is neither trimmed, split nor case-folded on the way in; the space
             // and semicolon survive.
             r.m_bExcludeCustom = 1;
             r.SetExcludeList(" TMP; bak");
         },
         1, " TMP; bak"},
        {"no extension alone", [](CFolderData& r) { r.m_bExcludeNoExt = 1; }, 1, ""},
        {"include only",
         [](CFolderData& r) {
             r.m_bIncludeOnly = 1;
             r.SetIncludeList("tmp,bak");
         },
         2, "tmp,bak"},
        {"include no extension alone",
         [](CFolderData& r) {
             // Include-no-extension alone gives mode 2 but an empty list, since the include text
             // is used only with m_bIncludeOnly on.
             r.m_bIncludeNoExt = 1;
             r.SetIncludeList("tmp");
         },
         2, ""},
        {"both groups: include wins",
         [](CFolderData& r) {
             // With both groups set, no exclude entry, custom text included, reaches the list.
             r.m_bExcludeProgram = r.m_bExcludeCustom = 1;
             r.SetExcludeList("doc");
             r.m_bIncludeOnly = 1;
             r.SetIncludeList("txt");
         },
         2, "txt"},
    };
    for (const auto& c : cases) {
        const CFolderData record = MakeRecord(c.setup);
        EXPECT_EQ(record.GetCleanMode(), c.mode) << c.what;
        EXPECT_EQ(BuildExtensionList(record, c.mode), c.list) << c.what;
    }
}

// The extension is the text after the last dot, case kept; a leading dot still counts, so a
// dotfile yields the rest of its name, while no dot or a trailing dot yields nothing.
TEST(SelectionRules, FileExtension)
{
    const std::pair<const char*, const char*> cases[] = {
        {"report.txt", "txt"}, {"a.tar.gz", "gz"}, {".profile", "profile"}, {"README", ""},
        {"archive.", ""},      {"Photo.JPG", "JPG"}, {"", ""},
    };
    for (const auto& [name, ext] : cases)
        EXPECT_EQ(FileExtension(name), ext) << name;
}

// Entries split on commas and semicolons and compare whole and case-insensitively; spaces stay in
// an entry and a leading dot is not stripped. An empty list, or an empty entry before or between
// separators, matches the empty extension, but a trailing separator adds no entry: "tmp,,bak"
// gives tmp, empty, bak, while "exe,com," gives only exe and com.
TEST(SelectionRules, ExtensionInList)
{
    struct Case
    {
        const char* list;
        const char* ext;
        bool in;
    };
    const Case cases[] = {
        {"txt", "txt", true},
        {"TXT", "txt", true},
        {"txt", "TXT", true},
        {"txt", "tx", false},
        {"", "", true},
        {"", "txt", false},
        {"txt, doc", "doc", false}, // the space belongs to the entry
        {"txt, doc", " doc", true},
        {"txt, doc", "txt", true},
        {".tmp", "tmp", false},
        {".tmp,bak", "tmp", false},
        {",tmp", "", true},
        {"tmp,,bak", "", true},
        {"tmp,,bak", "bak", true},
        {"exe,com,", "", false}, // a trailing separator makes no empty entry
        {"exe,com,", "com", true},
        {"TMP; bak", "tmp", true},
        {"TMP; bak", "bak", false},
        {"tmp;bak", "BAK", true},
        {"\xC3\x89T\xC3\x89", "\xC3\xA9t\xC3\xA9", true}, // letters beyond ASCII fold too
        {"\xFF", "\xFF", true},
        {"\xFF", "\xFE", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExtensionInList(c.list, c.ext), c.in) << c.list << " / " << c.ext;
}

// Names here show whole-extension matching ("setup.ex" and a bare "com" stay), that only the last
// extension counts ("a.exe.bak" stays), and that a trailing dot is treated as no extension.
TEST(SelectionRules, ModeAndSwitchOnTheUsualSettings)
{
    ExpectTaken([](CFolderData&) {}, {{"a.exe", true}, {"README", true}, {"archive.", true}},
                "no option");
    ExpectTaken([](CFolderData& r) { r.m_bExcludeProgram = 1; },
                {{"SETUP.EXE", false},
                 {"setup.ex", true},
                 {"command.com", false},
                 {"com", true},
                 {"a.exe.bak", true},
                 {"README", true}},
                "program");
    ExpectTaken(
        [](CFolderData& r) {
            r.m_bExcludeCustom = 1;
            r.SetExcludeList("TMP; bak");
        },
        {{"x.tmp", false}, {"x.bak", true}}, "custom with a space");
    // This option adds no list entry, yet README and a trailing-dot name are dropped while a.txt
    // stays.
    ExpectTaken([](CFolderData& r) { r.m_bExcludeNoExt = 1; },
                {{"README", false}, {"archive.", false}, {"a.txt", true}}, "exclude no extension");
    ExpectTaken(
        [](CFolderData& r) {
            r.m_bExcludeProgram = r.m_bExcludeNoExt = 1;
        },
        {{"README", false}, {"a.exe", false}, {"a.txt", true}}, "program and no extension");
    // An empty custom list is itself the list, and an empty list matches the empty extension, so
    // README is dropped.
    ExpectTaken([](CFolderData& r) { r.m_bExcludeCustom = 1; },
                {{"README", false}, {"a.txt", true}}, "empty custom list");
    ExpectTaken(
        [](CFolderData& r) {
            r.m_bIncludeOnly = 1;
            r.SetIncludeList("txt");
        },
        {{"a.txt", true}, {"B.TXT", true}, {"notes.txt.old", false}, {"README", false}},
        "include txt");
    ExpectTaken(
        [](CFolderData& r) {
            r.m_bIncludeOnly = 1;
            r.SetIncludeList("tmp,bak");
        },
        {{"a.tmp", true}, {"a.bak", true}, {"a.doc", false}, {"README", false}}, "include tmp,bak");
    // The inverse of the exclude case: the list is empty and only names without an extension are
    // taken.
    ExpectTaken([](CFolderData& r) { r.m_bIncludeNoExt = 1; },
                {{"README", true}, {"archive.", true}, {"a.txt", false}}, "include no extension");
    // The include list has no empty entry here, and README is not taken although
    // include-no-extension is on.
    ExpectTaken(
        [](CFolderData& r) {
            r.m_bIncludeOnly = r.m_bIncludeNoExt = 1;
            r.SetIncludeList("tmp,bak");
        },
        {{"a.tmp", true}, {"README", false}}, "include tmp,bak and no extension");
    // Two trailing commas leave one empty entry, which matches a name without extension, so README
    // is taken.
    ExpectTaken(
        [](CFolderData& r) {
            r.m_bIncludeOnly = r.m_bIncludeNoExt = 1;
            r.SetIncludeList("tmp,bak,,");
        },
        {{"a.tmp", true}, {"README", true}, {"a.doc", false}}, "include with an empty entry");
    // Exclude options beside include-only do not drop a.exe; README stays out because "exe,"
    // yields no empty entry.
    ExpectTaken(
        [](CFolderData& r) {
            r.m_bExcludeProgram = r.m_bExcludeNoExt = 1;
            r.m_bIncludeOnly = 1;
            r.SetIncludeList("exe,");
        },
        {{"a.exe", true}, {"a.txt", false}, {"README", false}}, "both groups");
    ExpectTaken(
        [](CFolderData& r) {
            r.m_bExcludeNoExt = 1;
            r.m_bIncludeOnly = 1;
            r.SetIncludeList("exe,,");
        },
        {{"a.exe", true}, {"README", true}}, "both groups, exclude-no-extension turns the switch on");
}
