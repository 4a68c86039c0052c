/*
 * Builds any of the program's windows from a name, all over one shared set of fixtures: a
 * document, a folder record, event settings, a change counter, a volume list and a scripted user
 * IO. Names() gives the 17 names, and Make() turns each of them into a new window through a
 * lambda. The lambdas capture the members by reference, so every window is built from these very
 * fields. Windows made here should therefore be deleted before the CEveryWindow that made them.
 */
#pragma once

// Every window of the program, made by name for the tests that walk each one the same way
// (accessible names, the Tab order). The fixtures live as long as this object.
#include "automation/command_line_builder.h"
#include "model/folder_data.h"
#include "model/kv_doc.h"
#include "platform/volumes.h"
#include "support/scripted_user_io.h"
#include "ui/about_dlg.h"
#include "ui/clean_confirm_dlg.h"
#include "ui/clean_history_dlg.h"
#include "ui/find_dlg.h"
#include "ui/folder_chooser_dlg.h"
#include "ui/main_frame.h"
#include "ui/options/folder_property_sheet.h"
#include "ui/options/set_options_dlg.h"
#include "ui/preferences_dlg.h"
#include "ui/preview/preview_dlg.h"
#include "ui/properties_dlg.h"
#include "ui/refresh_folder_dlg.h"
#include "ui/search/file_clean_dlg.h"
#include "ui/search/find_folder_dlg.h"
#include "ui/shortcut/create_shortcut_dlg.h"
#include "ui/space/space_dlg.h"
#include "ui/tray/event_property_sheet.h"

#include <QStringList>
#include <QWidget>
#include <functional>
#include <map>
#include <vector>

struct CEveryWindow
{
    // The record gets a path before any window is built, so the two windows made from m_rec
    // (Folder properties and Set clean options) show /tmp and not an empty path.
    CEveryWindow() { m_rec.SetPath("/tmp"); }

    // These must be exactly the keys of the map in Make(), or at() throws for the missing one.
    // Both lists hold the same 17 names, in a different order.
    static QStringList Names()
    {
        return {"main window", "File Clean", "Find folder", "Find", "Create shortcut", "Event properties",
                "Folder properties", "Set clean options", "Refresh folder", "Clean selected", "About", "Properties",
                "Select folder", "Preferences", "Clean history", "Preview", "Space"};
    }

    // A new window, for the caller to delete.
    QWidget* Make(const QString& name)
    {
        // The map is built again on every call. Its lambdas capture this object's members by
        // reference, so each window is made from the fixtures that Make() is called on.
        const std::map<QString, std::function<QWidget*()>> make{
            {"main window", [&] { return new CMainFrame(&m_doc); }},
            {"File Clean", [&] { return new CFileCleanDlg(m_volumes, false); }},
            {"Find folder", [&] { return new CFindFolderDlg(&m_doc, m_volumes); }},
            {"Find", [&] { return new CFindDlg(nullptr); }},
            {"Create shortcut", [&] { return new CCreateShortcutDlg(); }},
            {"Event properties", [&] { return new CEventPropertySheet(m_settings); }},
            {"Folder properties", [&] { return new CFolderPropertySheet("Folder properties", m_rec, &m_nChanged); }},
            {"Set clean options", [&] { return new CSetOptionsDlg(m_rec, "Set clean options"); }},
            {"Refresh folder", [&] { return new CRefreshFolderDlg("/tmp/gone", "No such file or directory."); }},
            {"Clean selected", [&] { return new CCleanConfirmDlg(); }},
            {"About", [&] { return new CAboutDlg(); }},
            {"Properties", [&] { return new CPropertiesDlg("/tmp"); }},
            {"Select folder", [&] { return new CFolderChooserDlg("Select folder:", "/tmp"); }},
            {"Preferences", [&] { return new CPreferencesDlg(); }},
            {"Clean history", [&] { return new CCleanHistoryDlg(); }},
            {"Space", [&] { return new CSpaceDlg(nullptr); }},
            {"Preview", [&] {
                 auto* p = new CPreviewDlg(CPreviewList(), QString());
                 // A close would otherwise delete the preview on its own, and the caller's later
                 // delete would then free it a second time. With the flag cleared, deleting it is
                 // left to the caller, as it is for every other window.
                 p->setAttribute(Qt::WA_DeleteOnClose, false);
                 return p;
             }},
        };
        // at() throws std::out_of_range for a name that is not in the map, instead of building a
        // default entry.
        return make.at(name)();
    }

    // Declared first, so it is constructed before the other fixtures and destroyed after them.
    CScriptedUserIO m_io;
    CKVDoc m_doc;
    CFolderData m_rec;
    // Folder properties receives the address of this counter. It has to outlive that window.
    int32_t m_nChanged = 0;
    CEventSettings m_settings;
    // Two volumes, the fixed root and a removable USB mount, handed to File Clean and Find folder.
    const std::vector<CVolume> m_volumes{{"/", "/", driveFixed}, {"/media/usb", "USB", driveRemovable}};
};
