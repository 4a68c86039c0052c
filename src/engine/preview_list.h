#pragma once

#include "platform/folder_listing.h"

#include <cstdint>
#include <string>
#include <vector>

// A folder of a preview: its row in the folder list, and why it could not be listed.
struct CPreviewFolder
{
    int m_nRow = 0;
    std::string m_strPath;
    bool m_bListed = false;
    int m_nError = 0; // errno of the failed listing
};

// A file a clean would take, as it was when the preview listed it.
struct CPreviewFile
{
    uint32_t m_nFolder = 0; // in CPreviewList::m_folders
    std::string m_strName;
    CFileStat m_stat;         // size, identity and times
    bool m_bReachable = true; // false: listed in a folder without the search right, no status
    bool m_bChecked = true;   // a clean of the preview takes it
};

// What "Preview selected" lists: the selected folders in list order and the files of each,
// grouped by folder in that order.
struct CPreviewList
{
    std::vector<CPreviewFolder> m_folders;
    std::vector<CPreviewFile> m_files;

    std::string Path(const CPreviewFile& file) const
    {
        std::string strPath = m_folders[file.m_nFolder].m_strPath;
        AppendName(strPath, file.m_strName);
        return strPath;
    }
};

// The text "Export..." writes for the files given (positions in list.m_files, in the order
// shown). CSV: a header line, then path, size in bytes, modified (local time,
// YYYY-MM-DD HH:MM:SS) and checked (yes/no), each path quoted. Paths: one full path a line.
// Names are written as their bytes.
enum ExportFormat { exportCsv, exportPaths };
std::string PreviewExportText(const CPreviewList& list, const std::vector<uint32_t>& files, ExportFormat nFormat);
// Whether every one of the files fits a line of a list of paths: a name holding a line
// break would read back as two paths (the CSV quotes it).
bool FitPathLines(const CPreviewList& list, const std::vector<uint32_t>& files);
