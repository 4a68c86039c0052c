/*
 * Holds the one table of unattended event kinds. Each entry ties a mode to its switch, history
 * name, window name, usage line, checks, log source text and runner body. The table is a
 * function-local static, so it is built once, and the span and the pointers the lookups return
 * stay valid for the program's life. Each lookup scans the entries in order and gives nullptr when
 * none matches. The checks give an empty CSettingsFault for settings that can run, or else their
 * first refusal.
 */
#include "automation/event_kind.h"

#include "automation/command_line_builder.h"
#include "automation/event_runner.h"
#include "automation/run_log.h"
#include "platform/history_file.h"
#include "platform/path_info.h"
#include "search/mask_rules.h"

#include <QtGlobal>

namespace
{

// The event modes' synopses: the usage lines of their refusals, and lines of --help.
#define KV_SYNOPSIS_FOLDER "kelvane -auto=folder [-wait] [-rc=on|off] [path/]filename.kvl"
#define KV_SYNOPSIS_FILE "kelvane -auto=file -drive=folder[:folder...] [-wait] [-rc=on|off] [-case=on|off] filemask"

CSettingsFault CheckFolderEvent(const CEventParams& params)
{
    if (params.m_strSource.empty())
        return {"QObject", QT_TRANSLATE_NOOP("QObject", "Expected the filename in command line.\n"),
                "Usage: " KV_SYNOPSIS_FOLDER};
    // Only a regular file is a list: a FIFO would hang the reading.
    if (!IsRegularFilePath(params.m_strSource))
        return {"QObject", QT_TRANSLATE_NOOP("QObject", "Wrong filename in command line.\nCan't open file: "),
                params.m_strSource};
    return {};
}

// Refusals come in this order: no mask, then a mask ValidateMask rejects (its explanation is the
// text, with no tail), then no drives. A bad mask with no drives is therefore refused for the
// mask.
CSettingsFault CheckFileEvent(const CEventParams& params)
{
    if (params.m_strSource.empty())
        return {"QObject", QT_TRANSLATE_NOOP("QObject", "Expected a filemask in command line.\n"),
                "Usage: " KV_SYNOPSIS_FILE};
    std::string strExplain;
    if (!ValidateMask(params.m_strSource, strExplain))
        return {"CheckTexts", strExplain, {}};
    if (params.m_strDrives.empty())
        return {"QObject", QT_TRANSLATE_NOOP("QObject", "Expected a drive(s) in command line.\n"),
                "Usage: " KV_SYNOPSIS_FILE};
    return {};
}

std::string FolderEventSource(const CEventParams& params)
{
    return LogName(params.m_strSource);
}

std::string FileEventSource(const CEventParams& params)
{
    return "filemask: " + LogName(params.m_strSource) + " , drive(s): " + LogName(params.m_strDrives);
}

} // namespace

std::span<const CEventKind> EventKinds()
{
    static const CEventKind s_kinds[] = {
        {modeAutoFolder, "auto=folder", kHistoryFolderEvent, QT_TRANSLATE_NOOP("QObject", "Folder event"),
         "Usage: " KV_SYNOPSIS_FOLDER, CheckFolderEvent, CheckFolderEventFields,
         FolderEventSource, &CEventRunner::RunFolderEvent},
        {modeAutoFile, "auto=file", kHistoryFileEvent, QT_TRANSLATE_NOOP("QObject", "File event"),
         "Usage: " KV_SYNOPSIS_FILE, CheckFileEvent, CheckFileEventFields,
         FileEventSource, &CEventRunner::RunFileEvent},
    };
    return s_kinds;
}

const CEventKind* FindEventKind(int32_t nMode)
{
    for (const CEventKind& kind : EventKinds())
        if (kind.m_nMode == nMode)
            return &kind;
    return nullptr;
}

const CEventKind* FindEventKindBySwitch(std::string_view word)
{
    for (const CEventKind& kind : EventKinds()) {
        const std::string_view keyword = kind.m_pszSwitch;
        // Lengths are compared first, so a prefix such as "auto" never matches "auto=folder".
        if (word.size() != keyword.size())
            continue;
        size_t i = 0;
        for (; i < word.size(); ++i) {
            char c = word[i];
            // Only ASCII capitals are lowered (adding 32 turns 'F' into 'f'), and the keyword is
            // used as it stands. So "AUTO=File" finds auto=file, while every other byte must match
            // exactly.
            if (c >= 'A' && c <= 'Z')
                c = char(c + 32);
            if (c != keyword[i])
                break;
        }
        if (i == word.size())
            return &kind;
    }
    return nullptr;
}

const CEventKind* FindEventKindByHistory(std::string_view strKind)
{
    // Unlike the switch lookup, this comparison is exact, case included.
    for (const CEventKind& kind : EventKinds())
        if (strKind == kind.m_pszHistoryKind)
            return &kind;
    return nullptr;
}
