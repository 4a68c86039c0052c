/*
 * Builds the --help text. It has fixed synopsis lines, one synopsis per event kind from
 * EventKinds, each with the long options an event takes, and then the fixed description of the
 * switches and exit statuses.
 */
#include "app/help_text.h"

#include "automation/event_kind.h"

std::string HelpText()
{
    // Each added line is indented by seven spaces, the width of "Usage: ", so the synopses line
    // up. substr(7) needs every m_pszUsage to have at least seven characters, or std::out_of_range
    // is thrown.
    std::string strHelp = "Usage: kelvane [[path/]filename.kvl]\n"
                          "       kelvane -short\n";
    // The events' synopses are their usage lines.
    for (const CEventKind& kind : EventKinds())
        strHelp += "       " + std::string(kind.m_pszUsage).substr(7) + " [--dry-run] [--report=FILE|-]\n";
    // The event synopses come before -wait and the long options, so adding an event kind changes
    // the middle of the text only.
    strHelp +=
        "       kelvane -wait\n"
        "       kelvane --history [--report=FILE|-]\n"
        "       kelvane --restore=ID [--only=PATH...]\n"
        "       kelvane --help | --version\n"
        "\n"
        "Without switches: the folder-list window, with the named list or the one used last.\n"
        "  -short                     the File Clean dialog alone\n"
        "  -auto=folder               clean every folder of the list by its own options (a name\n"
        "                             without \"/\" is looked for in the data folder)\n"
        "  -auto=file                 delete the files matching filemask under the -drive folders\n"
        "  -drive=folder[:folder...]  the folders a file event searches, each with its subfolders\n"
        "  -wait                      wait in the notification area for Start event; alone: show the icon\n"
        "  -rc=on|off                 delete into the trash (on, the default) or for good (off)\n"
        "  -case=on|off               compare names with regard to case (on) or without (off, the default)\n"
        "  --dry-run                  run the event's selection and take nothing: no deletion, no move,\n"
        "                             no write-back of the list, no history record\n"
        "  --report=FILE|-            write a JSON report of the event (or of --history) to FILE, or\n"
        "                             to standard output with -\n"
        "  --history                  list the runs of the clean history, newest first\n"
        "  --restore=ID               put the files of a recorded run back from the trash\n"
        "  --only=PATH                with --restore: only this file of the run (may be repeated)\n"
        "  --help                     show this text and end\n"
        "  --version                  show the version and end\n"
        "\n"
        "The long options never open a window nor the icon: they print and end. Any other switch\n"
        "is refused. Exit status: 0 done, 1 the event or a restore failed, 2 the line was refused.\n";
    // Built afresh on every call.
    return strHelp;
}
