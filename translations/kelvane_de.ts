<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>CAboutDlg</name>
    <message>
        <source>About %1 v.%2</source>
        <translation>Über %1 v.%2</translation>
    </message>
    <message>
        <source>%1, version %2</source>
        <translation>%1, Version %2</translation>
    </message>
</context>
<context>
    <name>CCleanCommands</name>
    <message>
        <source>Clean selected folders</source>
        <translation>Ausgewählte Ordner bereinigen</translation>
    </message>
    <message>
        <source>Analyze selected folders</source>
        <translation>Ausgewählte Ordner analysieren</translation>
    </message>
    <message>
        <source>Clean folder:
%1</source>
        <translation>Ordner bereinigen:
%1</translation>
    </message>
    <message>
        <source>Scan folder:
%1</source>
        <translation>Ordner durchsuchen:
%1</translation>
    </message>
    <message>
        <source>Clean selected: %1%</source>
        <translation>Ausgewählte bereinigen: %1%</translation>
    </message>
    <message>
        <source>Analyze selected: %1%</source>
        <translation>Ausgewählte analysieren: %1%</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Preview selected folders</source>
        <translation>Ausgewählte Ordner in der Vorschau</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Rückgängig</translation>
    </message>
    <message>
        <source>Preview selected: %1%</source>
        <translation>Vorschau der ausgewählten: %1%</translation>
    </message>
</context>
<context>
    <name>CCleanConfirmDlg</name>
    <message>
        <source>Clean selected</source>
        <translation>Ausgewählte bereinigen</translation>
    </message>
    <message>
        <source>Data contains in selected folder(s) will be lost!
Are You sure of continuation?</source>
        <translation>Die Daten in den ausgewählten Ordnern gehen verloren!
Wirklich fortfahren?</translation>
    </message>
    <message>
        <source>Use &amp;Recycle Bin</source>
        <translation>&amp;Papierkorb verwenden</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Ja</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Nein</translation>
    </message>
</context>
<context>
    <name>CCleanHistoryDlg</name>
    <message>
        <source>Clean history</source>
        <translation>Bereinigungsverlauf</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Zeit</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>Art</translation>
    </message>
    <message>
        <source>List or roots</source>
        <translation>Liste oder Wurzeln</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>Dateien</translation>
    </message>
    <message>
        <source>Bytes</source>
        <translation>Bytes</translation>
    </message>
    <message>
        <source>In the trash</source>
        <translation>Im Papierkorb</translation>
    </message>
    <message>
        <source>Run</source>
        <translation>Lauf</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Datei</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>State</source>
        <translation>Zustand</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Wiederherstellen</translation>
    </message>
    <message>
        <source>Restore selected files</source>
        <translation>Ausgewählte Dateien wiederherstellen</translation>
    </message>
    <message>
        <source>Runs that moved files to the trash, newest first:</source>
        <translation>Läufe, die Dateien in den Papierkorb verschoben haben, neueste zuerst:</translation>
    </message>
    <message>
        <source>Files of the chosen run:</source>
        <translation>Dateien des gewählten Laufs:</translation>
    </message>
    <message>
        <source>Restored</source>
        <translation>Wiederhergestellt</translation>
    </message>
    <message>
        <source>No longer in the trash</source>
        <translation>Nicht mehr im Papierkorb</translation>
    </message>
    <message>
        <source>The run is no longer in the clean history.</source>
        <translation>Der Lauf ist nicht mehr im Bereinigungsverlauf.</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Rückgängig</translation>
    </message>
    <message>
        <source>%1 file(s) restored.</source>
        <translation>%1 Datei(en) wiederhergestellt.</translation>
    </message>
    <message>
        <source>%1 file(s) not restored: %2.</source>
        <translation>%1 Datei(en) nicht wiederhergestellt: %2.</translation>
    </message>
    <message>
        <source>%1 file(s) were restored before.</source>
        <translation>%1 Datei(en) wurden schon vorher wiederhergestellt.</translation>
    </message>
    <message>
        <source>Runs</source>
        <translation>Läufe</translation>
    </message>
    <message>
        <source>Files of the chosen run</source>
        <translation>Dateien des gewählten Laufs</translation>
    </message>
    <message numerus="yes">
        <source>%n line(s) of the clean history could not be read and were left out.</source>
        <translation>
            <numerusform>%n Zeile des Bereinigungsverlaufs konnte nicht gelesen werden und wurde ausgelassen.</numerusform>
            <numerusform>%n Zeilen des Bereinigungsverlaufs konnten nicht gelesen werden und wurden ausgelassen.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>CCleanOptionGroup</name>
    <message>
        <source>Enter extensions of files (e.g. prg,obj,dat)</source>
        <translation>Dateiendungen eingeben (z. B. prg,obj,dat)</translation>
    </message>
    <message>
        <source>Exclude program files (exe, com)</source>
        <translation>Programmdateien ausnehmen (exe, com)</translation>
    </message>
    <message>
        <source>Exclude library files (dll, lib)</source>
        <translation>Bibliotheksdateien ausnehmen (dll, lib)</translation>
    </message>
    <message>
        <source>Exclude files without extensions</source>
        <translation>Dateien ohne Endung ausnehmen</translation>
    </message>
    <message>
        <source>Exclude custom files:</source>
        <translation>Eigene Dateien ausnehmen:</translation>
    </message>
    <message>
        <source>Include files without extensions</source>
        <translation>Dateien ohne Endung einschließen</translation>
    </message>
    <message>
        <source>Include only files:</source>
        <translation>Nur diese Dateien einschließen:</translation>
    </message>
</context>
<context>
    <name>CCleanResultTexts</name>
    <message>
        <source>Clean&apos;s result</source>
        <translation>Ergebnis der Bereinigung</translation>
    </message>
    <message>
        <source>Analyze&apos;s result</source>
        <translation>Ergebnis der Analyse</translation>
    </message>
    <message>
        <source> (user break)</source>
        <translation> (vom Benutzer abgebrochen)</translation>
    </message>
    <message>
        <source>Found:		%lld file(s) in %lld selected folder(s)
Removed:	%lld file(s)
Total found:	%.0f bytes (%s KB)
Total deleted:	%.0f bytes (%s KB)</source>
        <translation>Gefunden:	%lld Datei(en) in %lld ausgewählten Ordner(n)
Entfernt:	%lld Datei(en)
Gefunden gesamt:	%.0f Bytes (%s KB)
Gelöscht gesamt:	%.0f Bytes (%s KB)</translation>
    </message>
    <message>
        <source>Found for clean:
	%lld file(s) in %lld selected folder(s)
Total size:
	%.0f bytes (%s KB)</source>
        <translation>Zum Bereinigen gefunden:
	%lld Datei(en) in %lld ausgewählten Ordner(n)
Gesamtgröße:
	%.0f Bytes (%s KB)</translation>
    </message>
    <message>
        <source>Note: %lld folder(s) is not exist. Your folderlist needs for refresh.
This folder(s) now marked as unselected.</source>
        <translation>Hinweis: %lld Ordner existiert/existieren nicht. Ihre Ordnerliste muss aktualisiert werden.
Diese Ordner sind jetzt nicht mehr ausgewählt.</translation>
    </message>
    <message>
        <source>Note: %lld file(s) not were removed.</source>
        <translation>Hinweis: %lld Datei(en) wurden nicht entfernt.</translation>
    </message>
    <message>
        <source>%lld file(s) changed in the last %d hour(s) were kept.</source>
        <translation>%lld Datei(en), in den letzten %d Stunde(n) geändert, wurden behalten.</translation>
    </message>
    <message>
        <source>Note: %s</source>
        <translation>Hinweis: %s</translation>
    </message>
    <message>
        <source>Note: %lld folder(s) exist but could not be read.</source>
        <translation>Hinweis: %lld Ordner sind vorhanden, konnten aber nicht gelesen werden.</translation>
    </message>
    <message>
        <source>This folder(s) now marked as unselected.</source>
        <translation>Diese Ordner sind jetzt nicht mehr ausgewählt.</translation>
    </message>
</context>
<context>
    <name>CCreateShortcutDlg</name>
    <message>
        <source>Create shortcut</source>
        <translation>Verknüpfung erstellen</translation>
    </message>
    <message>
        <source>Start mode</source>
        <translation>Startmodus</translation>
    </message>
    <message>
        <source>Full</source>
        <translation>Vollständig</translation>
    </message>
    <message>
        <source>Short (files only)</source>
        <translation>Kurz (nur Dateien)</translation>
    </message>
    <message>
        <source>Auto (in tray)</source>
        <translation>Automatisch (im Infobereich)</translation>
    </message>
    <message>
        <source>Auto mode</source>
        <translation>Automatikmodus</translation>
    </message>
    <message>
        <source>Clean folders</source>
        <translation>Ordner bereinigen</translation>
    </message>
    <message>
        <source>Clean files</source>
        <translation>Dateien bereinigen</translation>
    </message>
    <message>
        <source>No event</source>
        <translation>Kein Ereignis</translation>
    </message>
    <message>
        <source>Destination</source>
        <translation>Ziel</translation>
    </message>
    <message>
        <source>Drive</source>
        <translation>Laufwerk</translation>
    </message>
    <message>
        <source>Clipboard</source>
        <translation>Zwischenablage</translation>
    </message>
    <message>
        <source>Schedule</source>
        <translation>Zeitplan</translation>
    </message>
    <message>
        <source>Daily</source>
        <translation>Täglich</translation>
    </message>
    <message>
        <source>Weekly</source>
        <translation>Wöchentlich</translation>
    </message>
    <message>
        <source>Calendar:</source>
        <translation>Kalender:</translation>
    </message>
    <message>
        <source>e.g. Mon..Fri 22:30</source>
        <translation>z. B. Mon..Fri 22:30</translation>
    </message>
    <message>
        <source>D&amp;escription:</source>
        <translation>B&amp;eschreibung:</translation>
    </message>
    <message>
        <source>W&amp;hen:</source>
        <translation>W&amp;ann:</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>Erstellen</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Launchers (*.desktop)</source>
        <translation>Starter (*.desktop)</translation>
    </message>
    <message>
        <source>Incorrect arguments. Create failed.</source>
        <translation>Ungültige Argumente. Erstellen fehlgeschlagen.</translation>
    </message>
    <message>
        <source>Command string copied to clipboard successfully .</source>
        <translation>Die Befehlszeile wurde in die Zwischenablage kopiert.</translation>
    </message>
    <message>
        <source>Fail while create shortcut.</source>
        <translation>Fehler beim Erstellen der Verknüpfung.</translation>
    </message>
    <message>
        <source>Shortcut is successfully created</source>
        <translation>Die Verknüpfung wurde erstellt</translation>
    </message>
    <message>
        <source> on a remote (network) drive. You necessary to change shortcut&apos;s target manually.</source>
        <translation> auf einem entfernten (Netzwerk-)Laufwerk. Das Ziel der Verknüpfung muss von Hand angepasst werden.</translation>
    </message>
    <message>
        <source>Choose Clean folders or Clean files.</source>
        <translation>Wählen Sie „Ordner bereinigen“ oder „Dateien bereinigen“.</translation>
    </message>
    <message>
        <source>Clear Wait.</source>
        <translation>Entfernen Sie „Warten“.</translation>
    </message>
    <message>
        <source>Cause: %1
Explaining: Correct the calendar expression, e.g. Mon..Fri 22:30.</source>
        <translation>Ursache: %1
Erklärung: Korrigieren Sie den Kalenderausdruck, z. B. Mon..Fri 22:30.</translation>
    </message>
    <message>
        <source>Cause: systemd-analyze is missing, so the calendar expression can&apos;t be checked.
Explaining: Choose Daily or Weekly.</source>
        <translation>Ursache: systemd-analyze fehlt, daher kann der Kalenderausdruck nicht geprüft werden.
Erklärung: Wählen Sie „Täglich“ oder „Wöchentlich“.</translation>
    </message>
    <message>
        <source>%1 already exists in %2.
Do you want to replace it?</source>
        <translation>%1 ist in %2 bereits vorhanden.
Soll es ersetzt werden?</translation>
    </message>
    <message>
        <source>Fail while create schedule: %1</source>
        <translation>Fehler beim Erstellen des Zeitplans: %1</translation>
    </message>
    <message>
        <source>Schedule is successfully created: %1 in %2.</source>
        <translation>Der Zeitplan wurde erstellt: %1 in %2.</translation>
    </message>
    <message>
        <source>Enable %1 now?
(systemctl --user enable --now %1)</source>
        <translation>%1 jetzt aktivieren?
(systemctl --user enable --now %1)</translation>
    </message>
    <message>
        <source>Schedule is successfully created and enabled: %1.</source>
        <translation>Der Zeitplan wurde erstellt und aktiviert: %1.</translation>
    </message>
    <message>
        <source>Fail while enable %1: %2</source>
        <translation>Fehler beim Aktivieren von %1: %2</translation>
    </message>
    <message>
        <source>
No user systemd runs here, and this calendar expression has no crontab form.</source>
        <translation>
Hier läuft kein systemd des Benutzers, und dieser Kalenderausdruck hat keine crontab-Form.</translation>
    </message>
    <message>
        <source>No user systemd runs here, so the timer waits for one. The same schedule as a crontab line (crontab -e):

%1

Copy it to the clipboard?</source>
        <translation>Hier läuft kein systemd des Benutzers, daher wartet der Timer auf einen. Derselbe Zeitplan als crontab-Zeile (crontab -e):

%1

In die Zwischenablage kopieren?</translation>
    </message>
    <message>
        <source>
No user systemd runs here, and the command line can&apos;t be a crontab line (it holds a control character).</source>
        <translation>
Hier läuft kein systemd des Benutzers, und die Befehlszeile kann keine crontab-Zeile sein (sie enthält ein Steuerzeichen).</translation>
    </message>
    <message>
        <source>Failed while copy the command string to clipboard.</source>
        <translation>Fehler beim Kopieren der Befehlszeile in die Zwischenablage.</translation>
    </message>
    <message>
        <source>A schedule starts the program when nobody may be there to use its window, and without a display the window cannot open.</source>
        <translation>Ein Zeitplan startet das Programm, wenn niemand da sein mag, um sein Fenster zu benutzen, und ohne Bildschirm kann sich das Fenster nicht öffnen.</translation>
    </message>
    <message>
        <source>Choose Auto (in tray).</source>
        <translation>Wählen Sie Auto (im Infobereich).</translation>
    </message>
    <message>
        <source>A schedule starts the event when nobody may be there to start it.</source>
        <translation>Ein Zeitplan startet das Ereignis, wenn niemand da sein mag, um es zu starten.</translation>
    </message>
    <message>
        <source>Cause: </source>
        <translation>Ursache: </translation>
    </message>
    <message>
        <source>
Explaining: </source>
        <translation>
Erläuterung: </translation>
    </message>
    <message>
        <source>
Fail while copy the crontab line to clipboard.</source>
        <translation>
Fehler beim Kopieren der crontab-Zeile in die Zwischenablage.</translation>
    </message>
</context>
<context>
    <name>CEventFrame</name>
    <message>
        <source>KV:wait - Right click for menu</source>
        <translation>KV:warten - Rechtsklick für Menü</translation>
    </message>
    <message>
        <source>KV:no event - Right click for menu</source>
        <translation>KV:kein Ereignis - Rechtsklick für Menü</translation>
    </message>
    <message>
        <source>KV:cleanup - Right click for menu</source>
        <translation>KV:bereinigen - Rechtsklick für Menü</translation>
    </message>
    <message>
        <source>Start event</source>
        <translation>Ereignis starten</translation>
    </message>
    <message>
        <source>Cancel event</source>
        <translation>Ereignis abbrechen</translation>
    </message>
    <message>
        <source>Properties</source>
        <translation>Eigenschaften</translation>
    </message>
    <message>
        <source>View LOG</source>
        <translation>Protokoll anzeigen</translation>
    </message>
    <message>
        <source>Help contents</source>
        <translation>Hilfe-Inhalt</translation>
    </message>
    <message>
        <source>&amp;About ...</source>
        <translation>&amp;Über ...</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>Can&apos;t open </source>
        <translation>Öffnen nicht möglich: </translation>
    </message>
    <message>
        <source>No program could open the log, a plain-text file: install a text editor or choose a default one for plain text.</source>
        <translation>Kein Programm konnte das Protokoll öffnen, eine reine Textdatei: Installieren Sie einen Texteditor oder wählen Sie einen Standard für reinen Text.</translation>
    </message>
</context>
<context>
    <name>CEventPropertySheet</name>
    <message>
        <source>Kelvane: Event&apos;s properties</source>
        <translation>Kelvane: Eigenschaften des Ereignisses</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Allgemein</translation>
    </message>
    <message>
        <source>Mode</source>
        <translation>Modus</translation>
    </message>
    <message>
        <source>Clean folders</source>
        <translation>Ordner bereinigen</translation>
    </message>
    <message>
        <source>Clean files</source>
        <translation>Dateien bereinigen</translation>
    </message>
    <message>
        <source>No event</source>
        <translation>Kein Ereignis</translation>
    </message>
</context>
<context>
    <name>CEventReport</name>
    <message>
        <source>Dry run:	nothing was deleted, moved or written back; the totals are what a real run would take.</source>
        <translation>Probelauf:	nichts wurde gelöscht, verschoben oder zurückgeschrieben; die Summen sind, was ein echter Lauf nähme.</translation>
    </message>
    <message>
        <source>Note:		The source file was damaged by a save that did not end; it was restored from the copy kept before that save.</source>
        <translation>Hinweis:	Die Quelldatei war durch ein nicht beendetes Speichern beschädigt; sie wurde aus der vor diesem Speichern angelegten Kopie wiederhergestellt.</translation>
    </message>
    <message>
        <source>Note:		A recovery copy under the source file&apos;s device and inode belongs to another file; it was left alone.</source>
        <translation>Hinweis:	Eine Wiederherstellungskopie unter Gerät und Inode der Quelldatei gehört zu einer anderen Datei; sie wurde nicht angerührt.</translation>
    </message>
    <message>
        <source>Error:		Can&apos;t open the source file.</source>
        <translation>Fehler:		Die Quelldatei kann nicht geöffnet werden.</translation>
    </message>
    <message>
        <source>Error:		Can&apos;t read data from the source file.</source>
        <translation>Fehler:		Die Daten der Quelldatei können nicht gelesen werden.</translation>
    </message>
    <message>
        <source>Error:		Can&apos;t write data to the source file.</source>
        <translation>Fehler:		Die Daten können nicht in die Quelldatei geschrieben werden.</translation>
    </message>
    <message>
        <source>Error:		The source file is refused: another user could replace it (%s).</source>
        <translation>Fehler:		Die Quelldatei wird abgelehnt: ein anderer Benutzer könnte sie ersetzen (%s).</translation>
    </message>
    <message>
        <source>Note:		%lld folder(s) is not exist. Your folderlist needs for refresh.</source>
        <translation>Hinweis:	%lld Ordner existiert/existieren nicht. Ihre Ordnerliste muss aktualisiert werden.</translation>
    </message>
    <message>
        <source>Note:		%lld folder(s) exist but could not be read.</source>
        <translation>Hinweis:	%lld Ordner existiert/existieren, konnte(n) aber nicht gelesen werden.</translation>
    </message>
    <message>
        <source>Found:		%lld file(s), %lld bytes (%s KB)</source>
        <translation>Gefunden:	%lld Datei(en), %lld Bytes (%s KB)</translation>
    </message>
    <message>
        <source>Deleted:	%lld file(s), %lld bytes (%s KB)</source>
        <translation>Gelöscht:	%lld Datei(en), %lld Bytes (%s KB)</translation>
    </message>
    <message>
        <source>Note:		%lld file(s) not were removed.</source>
        <translation>Hinweis:	%lld Datei(en) wurden nicht entfernt.</translation>
    </message>
    <message>
        <source>Note:		%s</source>
        <translation>Hinweis:	%s</translation>
    </message>
    <message>
        <source>History:	%s (%lld file(s) in the trash)</source>
        <translation>Verlauf:	%s (%lld Datei(en) im Papierkorb)</translation>
    </message>
    <message>
        <source>Note:		Event has cancelled by user.</source>
        <translation>Hinweis:	Das Ereignis wurde vom Benutzer abgebrochen.</translation>
    </message>
    <message>
        <source>Result:		Operation failed.</source>
        <translation>Ergebnis:	Vorgang fehlgeschlagen.</translation>
    </message>
</context>
<context>
    <name>CEventSourceControls</name>
    <message>
        <source>Options</source>
        <translation>Optionen</translation>
    </message>
    <message>
        <source>Use Recycle Bin</source>
        <translation>Papierkorb verwenden</translation>
    </message>
    <message>
        <source>No match case</source>
        <translation>Groß-/Kleinschreibung ignorieren</translation>
    </message>
    <message>
        <source>Wait</source>
        <translation>Warten</translation>
    </message>
    <message>
        <source>Source</source>
        <translation>Quelle</translation>
    </message>
    <message>
        <source>Type:</source>
        <translation>Typ:</translation>
    </message>
    <message>
        <source>Change</source>
        <translation>Ändern</translation>
    </message>
    <message>
        <source>Drive:</source>
        <translation>Laufwerk:</translation>
    </message>
    <message>
        <source>Existing drive</source>
        <translation>Vorhandene Laufwerke</translation>
    </message>
    <message>
        <source>Mask:</source>
        <translation>Maske:</translation>
    </message>
    <message>
        <source>File:</source>
        <translation>Datei:</translation>
    </message>
    <message>
        <source>Kelvane: Open file</source>
        <translation>Kelvane: Datei öffnen</translation>
    </message>
    <message>
        <source>KV Files (*.kvl)</source>
        <translation>KV-Dateien (*.kvl)</translation>
    </message>
</context>
<context>
    <name>CFPageOne</name>
    <message>
        <source>Unknown</source>
        <translation>Unbekannt</translation>
    </message>
    <message>
        <source>Clean options</source>
        <translation>Bereinigungsoptionen</translation>
    </message>
    <message>
        <source>&amp;Folder:</source>
        <translation>&amp;Ordner:</translation>
    </message>
    <message>
        <source>Added to list:</source>
        <translation>Zur Liste hinzugefügt:</translation>
    </message>
    <message>
        <source>Last clean:</source>
        <translation>Letzte Bereinigung:</translation>
    </message>
    <message>
        <source>Last result:</source>
        <translation>Letztes Ergebnis:</translation>
    </message>
    <message>
        <source>Co&amp;mment:</source>
        <translation>Ko&amp;mmentar:</translation>
    </message>
    <message>
        <source>No comment</source>
        <translation>Kein Kommentar</translation>
    </message>
</context>
<context>
    <name>CFileCleanDlg</name>
    <message>
        <source>File Clean</source>
        <translation>Dateibereinigung</translation>
    </message>
    <message>
        <source>Drive</source>
        <translation>Laufwerk</translation>
    </message>
    <message>
        <source>No match case</source>
        <translation>Groß-/Kleinschreibung ignorieren</translation>
    </message>
    <message>
        <source>Use Recycle Bin</source>
        <translation>Papierkorb verwenden</translation>
    </message>
    <message>
        <source>Advanced &gt;&gt;</source>
        <translation>Erweitert &gt;&gt;</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Anhalten</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>Can&apos;t get drive info.</source>
        <translation>Laufwerksinformationen nicht verfügbar.</translation>
    </message>
    <message>
        <source>Found files</source>
        <translation>Gefundene Dateien</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Alle auswählen</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Delete file</source>
        <translation>Datei löschen</translation>
    </message>
    <message>
        <source>Clear find</source>
        <translation>Suche leeren</translation>
    </message>
    <message>
        <source>&amp;Search for:</source>
        <translation>&amp;Suchen nach:</translation>
    </message>
    <message>
        <source>Menu</source>
        <translation>Menü</translation>
    </message>
    <message>
        <source>Advanced &lt;&lt;</source>
        <translation>Erweitert &lt;&lt;</translation>
    </message>
    <message>
        <source>The result of previous search will be deleted.
Continue any way?</source>
        <translation>Das Ergebnis der vorigen Suche wird gelöscht.
Trotzdem fortfahren?</translation>
    </message>
    <message>
        <source>Previous result</source>
        <translation>Voriges Ergebnis</translation>
    </message>
    <message>
        <source>Start data is incorrect</source>
        <translation>Die Startangaben sind ungültig</translation>
    </message>
    <message>
        <source>Cause: No drive were selected.
Explaining: You must select drive(s) first.</source>
        <translation>Ursache: Es wurde kein Laufwerk ausgewählt.
Erklärung: Wählen Sie zuerst ein oder mehrere Laufwerke.</translation>
    </message>
    <message>
        <source>Cause: Filename is absent.
Explaining: You must type a filename</source>
        <translation>Ursache: Der Dateiname fehlt.
Erklärung: Geben Sie einen Dateinamen ein</translation>
    </message>
    <message>
        <source>All data contains in file(s) like &apos; %1 &apos;  will be lost!
Continue the operation?</source>
        <translation>Alle Daten in Dateien wie &apos; %1 &apos;  gehen verloren!
Vorgang fortsetzen?</translation>
    </message>
    <message>
        <source>Find and delete file(s)</source>
        <translation>Dateien suchen und löschen</translation>
    </message>
    <message>
        <source>Search in:</source>
        <translation>Suche in:</translation>
    </message>
    <message>
        <source>Found:</source>
        <translation>Gefunden:</translation>
    </message>
    <message>
        <source>List contains %1 file(s)</source>
        <translation>Die Liste enthält %1 Datei(en)</translation>
    </message>
    <message>
        <source>No file(s) were selected.</source>
        <translation>Es wurden keine Dateien ausgewählt.</translation>
    </message>
    <message>
        <source>Remove selected from list</source>
        <translation>Ausgewählte aus der Liste entfernen</translation>
    </message>
    <message>
        <source>Delete selected file(s)</source>
        <translation>Ausgewählte Dateien löschen</translation>
    </message>
    <message>
        <source>You has selected %1 file(s) for delete.
All data contains in this file(s) will be lost!
Continue?</source>
        <translation>Sie haben %1 Datei(en) zum Löschen ausgewählt.
Alle Daten in diesen Dateien gehen verloren!
Fortfahren?</translation>
    </message>
    <message>
        <source>
Continue the operation?</source>
        <translation>
Vorgang fortsetzen?</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Found</source>
        <translation>Gefunden</translation>
    </message>
    <message>
        <source>Select all drives</source>
        <translation>Alle Laufwerke auswählen</translation>
    </message>
    <message>
        <source>Unselect all drives</source>
        <translation>Auswahl aller Laufwerke aufheben</translation>
    </message>
    <message>
        <source>Cause: </source>
        <translation>Ursache: </translation>
    </message>
    <message>
        <source>Can&apos;t execute operation</source>
        <translation>Der Vorgang kann nicht ausgeführt werden</translation>
    </message>
    <message>
        <source>&amp;Continue with KV full mode</source>
        <translation>Mit dem &amp;vollständigen KV-Modus fortfahren</translation>
    </message>
    <message>
        <source>&amp;Help contents</source>
        <translation>&amp;Hilfe-Inhalt</translation>
    </message>
    <message>
        <source>&amp;About Kelvane ...</source>
        <translation>&amp;Über Kelvane ...</translation>
    </message>
    <message>
        <source>C&amp;lean history</source>
        <translation>&amp;Bereinigungsverlauf</translation>
    </message>
</context>
<context>
    <name>CFileCleanTexts</name>
    <message>
        <source>%lld Total size: %lld (%s KB)</source>
        <translation>%lld Gesamtgröße: %lld (%s KB)</translation>
    </message>
    <message>
        <source>%lld Total found size: %lld (%s KB)	 Deleted: %lld Total deleted size: %lld (%s KB)</source>
        <translation>%lld Gefunden gesamt: %lld (%s KB)	 Gelöscht: %lld Gelöscht gesamt: %lld (%s KB)</translation>
    </message>
    <message>
        <source> %lld	Total size: %lld (%s KB)</source>
        <translation> %lld	Gesamtgröße: %lld (%s KB)</translation>
    </message>
    <message>
        <source>	 Note: </source>
        <translation>	 Hinweis: </translation>
    </message>
    <message>
        <source> [user break]</source>
        <translation> [vom Benutzer abgebrochen]</translation>
    </message>
</context>
<context>
    <name>CFileCommands</name>
    <message>
        <source>KV Files (*.kvl)</source>
        <translation>KV-Dateien (*.kvl)</translation>
    </message>
    <message>
        <source>All Files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Save changes to %1?</source>
        <translation>Änderungen an %1 speichern?</translation>
    </message>
    <message>
        <source>It is owned by another user (%1).</source>
        <translation>Sie gehört einem anderen Benutzer (%1).</translation>
    </message>
    <message>
        <source>Group or others may write it.</source>
        <translation>Gruppe oder andere Benutzer dürfen sie schreiben.</translation>
    </message>
    <message>
        <source>The folder %1 above it is owned by another user (%2).</source>
        <translation>Der Ordner %1 darüber gehört einem anderen Benutzer (%2).</translation>
    </message>
    <message>
        <source>The folder %1 above it may be written by other users.</source>
        <translation>Andere Benutzer dürfen in den Ordner %1 darüber schreiben.</translation>
    </message>
    <message>
        <source>Its owner could not be checked.</source>
        <translation>Ihr Eigentümer konnte nicht geprüft werden.</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>%1
Cannot find this file.
Please verify that the correct path and file name are given.</source>
        <translation>%1
Diese Datei wurde nicht gefunden.
Bitte prüfen Sie, ob Pfad und Dateiname stimmen.</translation>
    </message>
    <message>
        <source>Failed to open document.</source>
        <translation>Das Dokument konnte nicht geöffnet werden.</translation>
    </message>
    <message>
        <source>Can&apos;t read data from %1
File is not accessible or corrupted.</source>
        <translation>Die Daten aus %1 können nicht gelesen werden.
Die Datei ist nicht zugänglich oder beschädigt.</translation>
    </message>
    <message>
        <source>%1
The list was damaged by a save that did not end.
It was restored from the copy kept before that save.</source>
        <translation>%1
Die Liste wurde durch ein nicht beendetes Speichern beschädigt.
Sie wurde aus der vor diesem Speichern angelegten Kopie wiederhergestellt.</translation>
    </message>
    <message>
        <source>%1
%2
Another user could replace this list, so an unattended event refuses to run it.</source>
        <translation>%1
%2
Ein anderer Benutzer könnte diese Liste ersetzen, daher führt ein unbeaufsichtigtes Ereignis sie nicht aus.</translation>
    </message>
    <message>
        <source>%1
%2
Another user could replace this list. Do you want to save it there anyway?</source>
        <translation>%1
%2
Ein anderer Benutzer könnte diese Liste ersetzen. Möchten Sie sie trotzdem dort speichern?</translation>
    </message>
    <message>
        <source>%1
The file has been changed by another program since it was opened or saved.
Do you want to overwrite it?</source>
        <translation>%1
Die Datei wurde seit dem Öffnen oder Speichern von einem anderen Programm geändert.
Möchten Sie sie überschreiben?</translation>
    </message>
    <message>
        <source>Invalid filename.</source>
        <translation>Ungültiger Dateiname.</translation>
    </message>
    <message>
        <source>Failed to save document.</source>
        <translation>Das Dokument konnte nicht gespeichert werden.</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Speichern unter</translation>
    </message>
    <message>
        <source>Select folder:</source>
        <translation>Ordner wählen:</translation>
    </message>
    <message>
        <source>You can not add Kelvane&apos;s folder.</source>
        <translation>Der Ordner von Kelvane kann nicht hinzugefügt werden.</translation>
    </message>
    <message>
        <source>Attention</source>
        <translation>Achtung</translation>
    </message>
    <message>
        <source>This root directory. Using the root directory strongly not recommended.
Are You sure that want to clean the root directory?</source>
        <translation>Dies ist das Wurzelverzeichnis. Davon wird dringend abgeraten.
Soll das Wurzelverzeichnis wirklich bereinigt werden?</translation>
    </message>
    <message>
        <source>
Are You sure to continue anyway?</source>
        <translation>
Trotzdem fortfahren?</translation>
    </message>
    <message>
        <source>Add New Folder</source>
        <translation>Neuen Ordner hinzufügen</translation>
    </message>
    <message>
        <source>Folder already exist:
</source>
        <translation>Der Ordner ist bereits vorhanden:
</translation>
    </message>
    <message>
        <source>All folders will be removed from folderlist.
Are You Sure?</source>
        <translation>Alle Ordner werden aus der Ordnerliste entfernt.
Sind Sie sicher?</translation>
    </message>
    <message>
        <source>Delete All Folders</source>
        <translation>Alle Ordner löschen</translation>
    </message>
</context>
<context>
    <name>CFindDlg</name>
    <message>
        <source>Find</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>Fi&amp;nd what:</source>
        <translation>&amp;Suchen nach:</translation>
    </message>
    <message>
        <source>Match &amp;whole word only</source>
        <translation>Nur &amp;ganzes Wort</translation>
    </message>
    <message>
        <source>Match &amp;case</source>
        <translation>Groß-/&amp;Kleinschreibung beachten</translation>
    </message>
    <message>
        <source>Direction</source>
        <translation>Richtung</translation>
    </message>
    <message>
        <source>&amp;Up</source>
        <translation>&amp;Aufwärts</translation>
    </message>
    <message>
        <source>&amp;Down</source>
        <translation>Ab&amp;wärts</translation>
    </message>
    <message>
        <source>&amp;Find Next</source>
        <translation>&amp;Weitersuchen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>CFindFolderDlg</name>
    <message>
        <source>Find folder</source>
        <translation>Ordner suchen</translation>
    </message>
    <message>
        <source>Word wholly</source>
        <translation>Ganzes Wort</translation>
    </message>
    <message>
        <source>No math case</source>
        <translation>Groß-/Kleinschreibung ignorieren</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Anhalten</translation>
    </message>
    <message>
        <source>Found:</source>
        <translation>Gefunden:</translation>
    </message>
    <message>
        <source>Found folders</source>
        <translation>Gefundene Ordner</translation>
    </message>
    <message>
        <source>Add all</source>
        <translation>Alle hinzufügen</translation>
    </message>
    <message>
        <source>Add selected</source>
        <translation>Ausgewählte hinzufügen</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Remove all</source>
        <translation>Alle entfernen</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>&amp;Named:</source>
        <translation>&amp;Name:</translation>
    </message>
    <message>
        <source>&amp;Look in:</source>
        <translation>Suchen &amp;in:</translation>
    </message>
    <message>
        <source>Error while adding the new folder.</source>
        <translation>Fehler beim Hinzufügen des neuen Ordners.</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>The drive type cannot be determined.</source>
        <translation>Der Laufwerkstyp kann nicht bestimmt werden.</translation>
    </message>
    <message>
        <source>The disk can be removed from the drive.</source>
        <translation>Der Datenträger kann aus dem Laufwerk entfernt werden.</translation>
    </message>
    <message>
        <source>The drive is a remote (network) drive.</source>
        <translation>Das Laufwerk ist ein entferntes (Netzwerk-)Laufwerk.</translation>
    </message>
    <message>
        <source>The drive is a CD-ROM drive.</source>
        <translation>Das Laufwerk ist ein CD-ROM-Laufwerk.</translation>
    </message>
    <message>
        <source>The drive is a RAM disk.</source>
        <translation>Das Laufwerk ist eine RAM-Disk.</translation>
    </message>
    <message>
        <source>
Are you sure to continue?</source>
        <translation>
Wirklich fortfahren?</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>The result of previous search will be deleted.
Continue any way?</source>
        <translation>Das Ergebnis der vorigen Suche wird gelöscht.
Trotzdem fortfahren?</translation>
    </message>
    <message>
        <source>Previous result</source>
        <translation>Voriges Ergebnis</translation>
    </message>
    <message>
        <source>You must type a foldername</source>
        <translation>Geben Sie einen Ordnernamen ein</translation>
    </message>
    <message>
        <source>Wrong character for the folder name.
If You want find on network drive, map the drive first.</source>
        <translation>Ungültiges Zeichen im Ordnernamen.
Um auf einem Netzwerklaufwerk zu suchen, binden Sie es zuerst ein.</translation>
    </message>
    <message>
        <source>Wrong character for the foldername.
A foldername cannot contain any of the following characters:
   / : * ? &lt; &gt; |</source>
        <translation>Ungültiges Zeichen im Ordnernamen.
Ein Ordnername darf keines der folgenden Zeichen enthalten:
   / : * ? &lt; &gt; |</translation>
    </message>
    <message>
        <source>Incorrect name</source>
        <translation>Ungültiger Name</translation>
    </message>
    <message>
        <source>Search in:</source>
        <translation>Suche in:</translation>
    </message>
    <message>
        <source> (user break)</source>
        <translation> (vom Benutzer abgebrochen)</translation>
    </message>
    <message>
        <source>No folders were selected.</source>
        <translation>Es wurden keine Ordner ausgewählt.</translation>
    </message>
    <message>
        <source>Remove selected</source>
        <translation>Ausgewählte entfernen</translation>
    </message>
    <message>
        <source>
Continue anyway?</source>
        <translation>
Trotzdem fortfahren?</translation>
    </message>
    <message>
        <source>Add All Folders</source>
        <translation>Alle Ordner hinzufügen</translation>
    </message>
    <message>
        <source>Add Selected</source>
        <translation>Ausgewählte hinzufügen</translation>
    </message>
    <message>
        <source>No matchs found.</source>
        <translation>Keine Treffer gefunden.</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Ordner</translation>
    </message>
</context>
<context>
    <name>CFolderChooserDlg</name>
    <message>
        <source>Folders</source>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>Chosen folder</source>
        <translation>Gewählter Ordner</translation>
    </message>
</context>
<context>
    <name>CFolderListModel</name>
    <message>
        <source>Folder</source>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>Last Clean</source>
        <translation>Letzte Bereinigung</translation>
    </message>
    <message>
        <source>Comment</source>
        <translation>Kommentar</translation>
    </message>
</context>
<context>
    <name>CFolderPropertySheet</name>
    <message>
        <source>General</source>
        <translation>Allgemein</translation>
    </message>
</context>
<context>
    <name>CFoundFileModel</name>
    <message>
        <source>%1 file</source>
        <translation>%1-Datei</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Unbekannt</translation>
    </message>
    <message>
        <source>Can&apos;t get</source>
        <translation>Nicht verfügbar</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Location</source>
        <translation>Ort</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Typ</translation>
    </message>
</context>
<context>
    <name>CKVDateTime</name>
    <message>
        <source>Unknown</source>
        <translation>Unbekannt</translation>
    </message>
</context>
<context>
    <name>CKVDoc</name>
    <message>
        <source>Untitled</source>
        <translation>Unbenannt</translation>
    </message>
</context>
<context>
    <name>CKVView</name>
    <message>
        <source>Folder list</source>
        <translation>Ordnerliste</translation>
    </message>
    <message>
        <source>No folders were selected.</source>
        <translation>Es wurden keine Ordner ausgewählt.</translation>
    </message>
    <message>
        <source>Delete selected</source>
        <translation>Ausgewählte löschen</translation>
    </message>
    <message>
        <source>Cannot find &quot;%1&quot;.</source>
        <translation>„%1“ wurde nicht gefunden.</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>

Your folderlist needs for refresh.</source>
        <translation>

Ihre Ordnerliste muss aktualisiert werden.</translation>
    </message>
    <message>
        <source>No file manager could show the folder.
</source>
        <translation>Kein Dateimanager konnte den Ordner anzeigen.
</translation>
    </message>
    <message>
        <source>Explore folder</source>
        <translation>Ordner anzeigen</translation>
    </message>
</context>
<context>
    <name>CListRefresh</name>
    <message>
        <source>Cause: </source>
        <translation>Ursache: </translation>
    </message>
    <message>
        <source>Operation is cancelled by user. %1 item(s) there was is deleted.</source>
        <translation>Der Vorgang wurde vom Benutzer abgebrochen. %1 Eintrag/Einträge wurden gelöscht.</translation>
    </message>
    <message>
        <source>Operation is completed. %1 item(s) there was is deleted.</source>
        <translation>Der Vorgang ist abgeschlossen. %1 Eintrag/Einträge wurden gelöscht.</translation>
    </message>
    <message>
        <source>
Note: %1 folder(s) is not exist.</source>
        <translation>
Hinweis: %1 Ordner existiert/existieren nicht.</translation>
    </message>
</context>
<context>
    <name>CMainFrame</name>
    <message>
        <source>No records.</source>
        <translation>Keine Einträge.</translation>
    </message>
    <message>
        <source>Record %1 of %2</source>
        <translation>Eintrag %1 von %2</translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation>&amp;Neu</translation>
    </message>
    <message>
        <source>Create a new folderlist
New</source>
        <translation>Eine neue Ordnerliste anlegen
Neu</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>Ö&amp;ffnen...</translation>
    </message>
    <message>
        <source>Open an existing folderlist
Open</source>
        <translation>Eine vorhandene Ordnerliste öffnen
Öffnen</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Speichern</translation>
    </message>
    <message>
        <source>Save the active folderlist
Save</source>
        <translation>Die aktive Ordnerliste speichern
Speichern</translation>
    </message>
    <message>
        <source>Save &amp;As...</source>
        <translation>Speichern &amp;unter...</translation>
    </message>
    <message>
        <source>Save the active folderlist with a new name
Save As</source>
        <translation>Die aktive Ordnerliste unter einem neuen Namen speichern
Speichern unter</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>Quit the Kelvane; prompts to save documents
Exit</source>
        <translation>Kelvane beenden; fragt, ob Dokumente gespeichert werden sollen
Beenden</translation>
    </message>
    <message>
        <source>Find the specified text
Find</source>
        <translation>Den angegebenen Text suchen
Suchen</translation>
    </message>
    <message>
        <source>Select the entire document
Select All</source>
        <translation>Das ganze Dokument auswählen
Alle auswählen</translation>
    </message>
    <message>
        <source>Unselect the entire folderlist
Unselect All</source>
        <translation>Die Auswahl der ganzen Ordnerliste aufheben
Auswahl aufheben</translation>
    </message>
    <message>
        <source>Invert selection the entire folderlist
Invert selection</source>
        <translation>Die Auswahl der ganzen Ordnerliste umkehren
Auswahl umkehren</translation>
    </message>
    <message>
        <source>&amp;Toolbar</source>
        <translation>&amp;Werkzeugleiste</translation>
    </message>
    <message>
        <source>Show or hide the toolbar
Toggle ToolBar</source>
        <translation>Die Werkzeugleiste ein- oder ausblenden
Werkzeugleiste umschalten</translation>
    </message>
    <message>
        <source>&amp;Status Bar</source>
        <translation>&amp;Statusleiste</translation>
    </message>
    <message>
        <source>Show or hide the status bar
Toggle StatusBar</source>
        <translation>Die Statusleiste ein- oder ausblenden
Statusleiste umschalten</translation>
    </message>
    <message>
        <source>Clean options for selected folder
Clean options</source>
        <translation>Bereinigungsoptionen für den ausgewählten Ordner
Bereinigungsoptionen</translation>
    </message>
    <message>
        <source>Set clean options for selected folder(s)
Set clean options</source>
        <translation>Bereinigungsoptionen für die ausgewählten Ordner festlegen
Bereinigungsoptionen festlegen</translation>
    </message>
    <message>
        <source>Explore the selected folder
Explore</source>
        <translation>Den ausgewählten Ordner anzeigen
Anzeigen</translation>
    </message>
    <message>
        <source>Properties for selected folder
Properties</source>
        <translation>Eigenschaften des ausgewählten Ordners
Eigenschaften</translation>
    </message>
    <message>
        <source>&amp;Add manually</source>
        <translation>&amp;Von Hand hinzufügen</translation>
    </message>
    <message>
        <source>Add new folder in list
Add New</source>
        <translation>Einen neuen Ordner zur Liste hinzufügen
Neu hinzufügen</translation>
    </message>
    <message>
        <source>&amp;Find and add</source>
        <translation>&amp;Suchen und hinzufügen</translation>
    </message>
    <message>
        <source>Find and add
Find and add</source>
        <translation>Suchen und hinzufügen
Suchen und hinzufügen</translation>
    </message>
    <message>
        <source>&amp;Remove selected from list</source>
        <translation>Ausgewählte aus der Liste &amp;entfernen</translation>
    </message>
    <message>
        <source>Remove selected folder from the folderlist
Remove form list</source>
        <translation>Den ausgewählten Ordner aus der Ordnerliste entfernen
Aus der Liste entfernen</translation>
    </message>
    <message>
        <source>Remove all folders from the folderlist
Remove all from list</source>
        <translation>Alle Ordner aus der Ordnerliste entfernen
Alle aus der Liste entfernen</translation>
    </message>
    <message>
        <source>Refresh the folderlist
Refresh</source>
        <translation>Die Ordnerliste aktualisieren
Aktualisieren</translation>
    </message>
    <message>
        <source>Analyzing the selected folder(s)
Analyzing selected</source>
        <translation>Die ausgewählten Ordner analysieren
Ausgewählte analysieren</translation>
    </message>
    <message>
        <source>Cleaning the selected folder(s)
Cleaning selected</source>
        <translation>Die ausgewählten Ordner bereinigen
Ausgewählte bereinigen</translation>
    </message>
    <message>
        <source>File clean
File clean</source>
        <translation>Dateibereinigung
Dateibereinigung</translation>
    </message>
    <message>
        <source>Create shortcut for a event
Create shortcut</source>
        <translation>Eine Verknüpfung für ein Ereignis erstellen
Verknüpfung erstellen</translation>
    </message>
    <message>
        <source>&amp;Contents</source>
        <translation>&amp;Inhalt</translation>
    </message>
    <message>
        <source>Display help contents
Display help</source>
        <translation>Den Inhalt der Hilfe anzeigen
Hilfe anzeigen</translation>
    </message>
    <message>
        <source>&amp;About ...</source>
        <translation>&amp;Über ...</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <source>F&amp;older</source>
        <translation>&amp;Ordner</translation>
    </message>
    <message>
        <source>&amp;Process</source>
        <translation>&amp;Vorgang</translation>
    </message>
    <message>
        <source>Se&amp;rvice</source>
        <translation>D&amp;ienste</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>Toolbar</source>
        <translation>Werkzeugleiste</translation>
    </message>
    <message>
        <source>Ready, use right mouse button for context menu</source>
        <translation>Bereit, Kontextmenü mit der rechten Maustaste</translation>
    </message>
    <message>
        <source>%1 - Kelvane</source>
        <translation>%1 - Kelvane</translation>
    </message>
    <message>
        <source>Recent File</source>
        <translation>Zuletzt geöffnete Datei</translation>
    </message>
    <message>
        <source>Open this folderlist</source>
        <translation>Diese Ordnerliste öffnen</translation>
    </message>
    <message>
        <source>List every file a clean of the selected folder(s) would take
Preview selected</source>
        <translation>Jede Datei auflisten, die eine Bereinigung der ausgewählten Ordner nehmen würde
Vorschau der ausgewählten</translation>
    </message>
    <message>
        <source>Restore files that runs moved to the trash
Clean history</source>
        <translation>Dateien wiederherstellen, die Läufe in den Papierkorb verschoben haben
Bereinigungsverlauf</translation>
    </message>
    <message>
        <source>&amp;Preferences...</source>
        <translation>&amp;Einstellungen...</translation>
    </message>
    <message>
        <source>Program-wide settings
Preferences</source>
        <translation>Programmweite Einstellungen
Einstellungen</translation>
    </message>
    <message>
        <source>S&amp;pace</source>
        <translation>S&amp;peicherplatz</translation>
    </message>
    <message>
        <source>Charts of what a clean would free and of what was freed over time
Space</source>
        <translation>Diagramme dessen, was eine Bereinigung freigäbe und was mit der Zeit freigegeben wurde
Speicherplatz</translation>
    </message>
    <message>
        <source>CAP</source>
        <translation>UF</translation>
    </message>
    <message>
        <source>NUM</source>
        <translation>NUM</translation>
    </message>
    <message>
        <source>&amp;Find</source>
        <translation>&amp;Suchen</translation>
    </message>
    <message>
        <source>Select &amp;All</source>
        <translation>&amp;Alle auswählen</translation>
    </message>
    <message>
        <source>&amp;Unselect All</source>
        <translation>Auswahl auf&amp;heben</translation>
    </message>
    <message>
        <source>&amp;Invert selection</source>
        <translation>Auswahl &amp;umkehren</translation>
    </message>
    <message>
        <source>&amp;Clean options</source>
        <translation>&amp;Bereinigungsoptionen</translation>
    </message>
    <message>
        <source>&amp;Set clean options</source>
        <translation>Bereinigungsoptionen &amp;festlegen</translation>
    </message>
    <message>
        <source>&amp;Explore</source>
        <translation>&amp;Anzeigen</translation>
    </message>
    <message>
        <source>&amp;Properties</source>
        <translation>E&amp;igenschaften</translation>
    </message>
    <message>
        <source>&amp;Add manualy</source>
        <translation>&amp;Von Hand hinzufügen</translation>
    </message>
    <message>
        <source>Rem&amp;ove all from list</source>
        <translation>Alle aus der Liste en&amp;tfernen</translation>
    </message>
    <message>
        <source>Refresh &amp;list</source>
        <translation>&amp;Liste aktualisieren</translation>
    </message>
    <message>
        <source>A&amp;nalyzing selected</source>
        <translation>Ausgewählte a&amp;nalysieren</translation>
    </message>
    <message>
        <source>Pre&amp;view selected</source>
        <translation>V&amp;orschau der ausgewählten</translation>
    </message>
    <message>
        <source>Clean&amp;ing selected</source>
        <translation>Ausgewählte be&amp;reinigen</translation>
    </message>
    <message>
        <source>&amp;File clean</source>
        <translation>&amp;Dateibereinigung</translation>
    </message>
    <message>
        <source>Clean &amp;history</source>
        <translation>&amp;Bereinigungsverlauf</translation>
    </message>
    <message>
        <source>&amp;Create shortcut</source>
        <translation>&amp;Verknüpfung erstellen</translation>
    </message>
</context>
<context>
    <name>CPreferencesDlg</name>
    <message>
        <source>Preferences</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>0 (off)</source>
        <translation>0 (aus)</translation>
    </message>
    <message>
        <source>&amp;Keep files changed in the last</source>
        <translation>Dateien &amp;behalten, die geändert wurden in den letzten</translation>
    </message>
    <message>
        <source>hours</source>
        <translation>Stunden</translation>
    </message>
    <message>
        <source>Analyze, the preview, the clean, File Clean and the unattended events leave such files alone and do not count them. &quot;Changed&quot; is the later of the modification and the status-change time, so a file unpacked today with an old date counts as new. 0 turns this off.</source>
        <translation>Analyse, Vorschau, Bereinigung, Dateibereinigung und die unbeaufsichtigten Ereignisse lassen solche Dateien in Ruhe und zählen sie nicht. &quot;Geändert&quot; ist der spätere Zeitpunkt von Änderungs- und Statusänderungszeit, sodass eine heute entpackte Datei mit altem Datum als neu gilt. 0 schaltet dies aus.</translation>
    </message>
    <message>
        <source>Files changed in the last %1 hour(s) are kept.</source>
        <translation>Dateien, die in den letzten %1 Stunde(n) geändert wurden, werden behalten.</translation>
    </message>
    <message>
        <source>not set</source>
        <translation>nicht gesetzt</translation>
    </message>
    <message>
        <source>Keep files changed in the last N hours is not set: fresh files are not kept.</source>
        <translation>„Dateien behalten, die in den letzten N Stunden geändert wurden“ ist nicht gesetzt: neue Dateien werden nicht behalten.</translation>
    </message>
    <message>
        <source>The setting &quot;Keep files changed in the last N hours&quot; in %1 is not a whole number from 0 to %2, so it is not set: fresh files are not kept, and unattended events do not run.
Choose it in Edit &gt; Preferences.</source>
        <translation>Die Einstellung „Dateien behalten, die in den letzten N Stunden geändert wurden“ in %1 ist keine ganze Zahl von 0 bis %2 und daher nicht gesetzt: neue Dateien werden nicht behalten, und unbeaufsichtigte Ereignisse laufen nicht.
Wählen Sie sie unter Bearbeiten &gt; Einstellungen.</translation>
    </message>
    <message>
        <source>Attention</source>
        <translation>Achtung</translation>
    </message>
</context>
<context>
    <name>CPreviewDlg</name>
    <message>
        <source>%1 file(s), %2 bytes (%3 KB)</source>
        <translation>%1 Datei(en), %2 Bytes (%3 KB)</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Vorschau</translation>
    </message>
    <message>
        <source>Filter: name or folder contains</source>
        <translation>Filter: Name oder Ordner enthält</translation>
    </message>
    <message>
        <source>Check all</source>
        <translation>Alle ankreuzen</translation>
    </message>
    <message>
        <source>Uncheck all</source>
        <translation>Keine ankreuzen</translation>
    </message>
    <message>
        <source>Export...</source>
        <translation>Exportieren...</translation>
    </message>
    <message>
        <source>Clean checked</source>
        <translation>Angekreuzte bereinigen</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Listed: %1	Checked: %2</source>
        <translation>Aufgelistet: %1	Angekreuzt: %2</translation>
    </message>
    <message>
        <source>CSV files (*.csv)</source>
        <translation>CSV-Dateien (*.csv)</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Exportieren</translation>
    </message>
    <message>
        <source>Lists of paths (*.txt)</source>
        <translation>Pfadlisten (*.txt)</translation>
    </message>
    <message>
        <source>Cause: </source>
        <translation>Ursache: </translation>
    </message>
    <message>
        <source>Can&apos;t export</source>
        <translation>Export nicht möglich</translation>
    </message>
    <message>
        <source>Filter</source>
        <translation>Filter</translation>
    </message>
    <message>
        <source>Files a clean would take</source>
        <translation>Dateien, die eine Bereinigung nehmen würde</translation>
    </message>
    <message>
        <source>Cause: A listed name holds a line break, which a list of paths would write over two lines.
Explaining: Export as CSV (*.csv), which keeps such a name in one field.</source>
        <translation>Ursache: Ein aufgeführter Name enthält einen Zeilenumbruch, den eine Pfadliste über zwei Zeilen schreiben würde.
Erklärung: Exportieren Sie als CSV (*.csv), das einen solchen Namen in einem Feld hält.</translation>
    </message>
    <message>
        <source>Clear the filter</source>
        <translation>Filter leeren</translation>
    </message>
</context>
<context>
    <name>CPreviewModel</name>
    <message>
        <source>Can&apos;t list the folder: %1</source>
        <translation>Ordner kann nicht gelesen werden: %1</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>Can&apos;t get</source>
        <translation>Nicht verfügbar</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Typ</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>Modified</source>
        <translation>Geändert</translation>
    </message>
</context>
<context>
    <name>CProcMsgWnd</name>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>CPropertiesDlg</name>
    <message>
        <source>%1 bytes (%2 KB)</source>
        <translation>%1 Bytes (%2 KB)</translation>
    </message>
    <message>
        <source>Properties</source>
        <translation>Eigenschaften</translation>
    </message>
    <message>
        <source>Link to %1</source>
        <translation>Verknüpfung auf %1</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Ordner</translation>
    </message>
    <message numerus="yes">
        <source>%1 in %n file(s)</source>
        <translation>
            <numerusform>%1 in %n Datei</numerusform>
            <numerusform>%1 in %n Dateien</numerusform>
        </translation>
    </message>
    <message>
        <source>File</source>
        <translation>Datei</translation>
    </message>
    <message>
        <source>Path:</source>
        <translation>Pfad:</translation>
    </message>
    <message>
        <source>Type:</source>
        <translation>Typ:</translation>
    </message>
    <message>
        <source>Size:</source>
        <translation>Größe:</translation>
    </message>
    <message>
        <source>Modified:</source>
        <translation>Geändert:</translation>
    </message>
    <message>
        <source>Accessed:</source>
        <translation>Letzter Zugriff:</translation>
    </message>
    <message>
        <source>Permissions:</source>
        <translation>Berechtigungen:</translation>
    </message>
    <message>
        <source>Owner:</source>
        <translation>Eigentümer:</translation>
    </message>
</context>
<context>
    <name>CRefreshFolderDlg</name>
    <message>
        <source>Refresh folder</source>
        <translation>Ordner aktualisieren</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Ja</translation>
    </message>
    <message>
        <source>Yes to All</source>
        <translation>Ja, alle</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Nein</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Remove this folder from folderlis?</source>
        <translation>Diesen Ordner aus der Ordnerliste entfernen?</translation>
    </message>
</context>
<context>
    <name>CSetOptionsDlg</name>
    <message>
        <source>Exclude only</source>
        <translation>Nur ausnehmen</translation>
    </message>
    <message>
        <source>Include only</source>
        <translation>Nur einschließen</translation>
    </message>
    <message>
        <source>Set</source>
        <translation>Festlegen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>CSpaceDlg</name>
    <message>
        <source>Others</source>
        <translation>Übrige</translation>
    </message>
    <message>
        <source>(no extension)</source>
        <translation>(ohne Endung)</translation>
    </message>
    <message>
        <source>Space</source>
        <translation>Speicherplatz</translation>
    </message>
    <message>
        <source>&amp;Now</source>
        <translation>&amp;Jetzt</translation>
    </message>
    <message>
        <source>&amp;Over time</source>
        <translation>Im &amp;Verlauf</translation>
    </message>
    <message>
        <source>Show as &amp;table</source>
        <translation>Als &amp;Tabelle zeigen</translation>
    </message>
    <message>
        <source>Export &amp;chart...</source>
        <translation>&amp;Diagramm exportieren...</translation>
    </message>
    <message>
        <source>Export n&amp;umbers...</source>
        <translation>&amp;Zahlen exportieren...</translation>
    </message>
    <message>
        <source>&amp;Refresh</source>
        <translation>&amp;Aktualisieren</translation>
    </message>
    <message>
        <source>Analyze the selected folders again</source>
        <translation>Die ausgewählten Ordner erneut analysieren</translation>
    </message>
    <message>
        <source>What a clean of the selected folders would free</source>
        <translation>Was eine Bereinigung der ausgewählten Ordner freigäbe</translation>
    </message>
    <message>
        <source>Bytes per folder</source>
        <translation>Bytes je Ordner</translation>
    </message>
    <message>
        <source>Bytes per file type</source>
        <translation>Bytes je Dateityp</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>Dateien</translation>
    </message>
    <message>
        <source>File type</source>
        <translation>Dateityp</translation>
    </message>
    <message>
        <source>Per week</source>
        <translation>Je Woche</translation>
    </message>
    <message>
        <source>Per month</source>
        <translation>Je Monat</translation>
    </message>
    <message>
        <source>Space &amp;freed:</source>
        <translation>&amp;Freigegebener Speicherplatz:</translation>
    </message>
    <message>
        <source>Space freed over time</source>
        <translation>Freigegebener Speicherplatz im Verlauf</translation>
    </message>
    <message>
        <source>Period</source>
        <translation>Zeitraum</translation>
    </message>
    <message>
        <source>Runs</source>
        <translation>Läufe</translation>
    </message>
    <message>
        <source>Per run</source>
        <translation>Je Lauf</translation>
    </message>
    <message>
        <source>Last run</source>
        <translation>Letzter Lauf</translation>
    </message>
    <message>
        <source>Freed</source>
        <translation>Freigegeben</translation>
    </message>
    <message>
        <source>Repeat offenders</source>
        <translation>Wiederholungstäter</translation>
    </message>
    <message>
        <source>Re&amp;peat offenders:</source>
        <translation>&amp;Wiederholungstäter:</translation>
    </message>
    <message>
        <source>%1 bytes (%2 KB)</source>
        <translation>%1 Bytes (%2 KB)</translation>
    </message>
    <message numerus="yes">
        <source>%n file(s)</source>
        <translation>
            <numerusform>%n Datei</numerusform>
            <numerusform>%n Dateien</numerusform>
        </translation>
    </message>
    <message>
        <source>KB</source>
        <translation>KB</translation>
    </message>
    <message>
        <source>Select the folders to look at in the list.</source>
        <translation>Wählen Sie die anzusehenden Ordner in der Liste aus.</translation>
    </message>
    <message>
        <source>The space statistics cannot be read: %1</source>
        <translation>Die Speicherplatz-Statistik kann nicht gelesen werden: %1</translation>
    </message>
    <message numerus="yes">
        <source>%n damaged line(s) of the space statistics were skipped.</source>
        <translation>
            <numerusform>%n beschädigte Zeile der Speicherplatz-Statistik wurde übersprungen.</numerusform>
            <numerusform>%n beschädigte Zeilen der Speicherplatz-Statistik wurden übersprungen.</numerusform>
        </translation>
    </message>
    <message>
        <source>No run has freed space in this time yet.</source>
        <translation>In dieser Zeit hat noch kein Lauf Speicherplatz freigegeben.</translation>
    </message>
    <message>
        <source>Space freed</source>
        <translation>Freigegebener Speicherplatz</translation>
    </message>
    <message>
        <source>%1 cannot be saved: %2</source>
        <translation>%1 kann nicht gespeichert werden: %2</translation>
    </message>
    <message>
        <source>Export chart</source>
        <translation>Diagramm exportieren</translation>
    </message>
    <message>
        <source>PNG image (*.png)</source>
        <translation>PNG-Bild (*.png)</translation>
    </message>
    <message>
        <source>SVG image (*.svg)</source>
        <translation>SVG-Bild (*.svg)</translation>
    </message>
    <message>
        <source>Export numbers</source>
        <translation>Zahlen exportieren</translation>
    </message>
    <message>
        <source>CSV file (*.csv)</source>
        <translation>CSV-Datei (*.csv)</translation>
    </message>
</context>
<context>
    <name>CStatusMeter</name>
    <message>
        <source>Wait:</source>
        <translation>Warten:</translation>
    </message>
    <message>
        <source>Wait: %1%</source>
        <translation>Warten: %1%</translation>
    </message>
    <message>
        <source>Paused: %1%</source>
        <translation>Angehalten: %1%</translation>
    </message>
</context>
<context>
    <name>CheckTexts</name>
    <message>
        <source>Cause: Incorrect data for the event. Expected filename.
Explaining: Correct the filename.</source>
        <translation>Ursache: Ungültige Angaben für das Ereignis. Ein Dateiname wird erwartet.
Erklärung: Korrigieren Sie den Dateinamen.</translation>
    </message>
    <message>
        <source>Cause: Can&apos;t open the source file.
Explaining: Select the valid file.</source>
        <translation>Ursache: Die Quelldatei kann nicht geöffnet werden.
Erklärung: Wählen Sie eine gültige Datei.</translation>
    </message>
    <message>
        <source>Cause: Incorrect data for the event. Expected mask of file.
Explaining: Correct the filemask&apos;s string.</source>
        <translation>Ursache: Ungültige Angaben für das Ereignis. Eine Dateimaske wird erwartet.
Erklärung: Korrigieren Sie die Dateimaske.</translation>
    </message>
    <message>
        <source>Cause: Wrong character for the filename.
Explaining: A filename cannot contain any of the following characters: / : , &lt; &gt; | \</source>
        <translation>Ursache: Ungültiges Zeichen im Dateinamen.
Erklärung: Ein Dateiname darf keines der folgenden Zeichen enthalten: / : , &lt; &gt; | \</translation>
    </message>
    <message>
        <source>Cause: Wrong character for the filename.
Explaining: A filename can not contain more one points</source>
        <translation>Ursache: Ungültiges Zeichen im Dateinamen.
Erklärung: Ein Dateiname darf nicht mehr als einen Punkt enthalten</translation>
    </message>
    <message>
        <source>Cause: Too general condition for the filename.
Explaining: Assign more exact condition.</source>
        <translation>Ursache: Zu allgemeine Bedingung für den Dateinamen.
Erklärung: Geben Sie eine genauere Bedingung an.</translation>
    </message>
    <message>
        <source>Cause: Incorrect drive(s).
Explaining: Correct the drive&apos;s string e.g. %1, without spase.</source>
        <translation>Ursache: Ungültige Laufwerksangabe.
Erklärung: Korrigieren Sie die Laufwerksangabe, z. B. %1, ohne Leerzeichen.</translation>
    </message>
    <message>
        <source>Cause: Unknown drive&apos;s letter.
Explaining: Correct the drive&apos;s string e.g. %1, without spase.</source>
        <translation>Ursache: Unbekanntes Laufwerk.
Erklärung: Korrigieren Sie die Laufwerksangabe, z. B. %1, ohne Leerzeichen.</translation>
    </message>
    <message>
        <source>Cause: The name is not UTF-8 text, which a launcher or a timer can&apos;t carry.
Explaining: Give the file or folder a UTF-8 name, or choose another one.</source>
        <translation>Ursache: Der Name ist kein UTF-8-Text, den ein Starter oder ein Timer tragen kann.
Erklärung: Geben Sie der Datei oder dem Ordner einen UTF-8-Namen, oder wählen Sie einen anderen.</translation>
    </message>
</context>
<context>
    <name>FolderCommands</name>
    <message>
        <source>Folder&apos;s clean options</source>
        <translation>Bereinigungsoptionen des Ordners</translation>
    </message>
    <message>
        <source>Set clean options for %1 selected folder(s)</source>
        <translation>Bereinigungsoptionen für %1 ausgewählte(n) Ordner festlegen</translation>
    </message>
    <message>
        <source>Folder &apos;%1&apos; is not exist.
Your folderlist needs for refresh.</source>
        <translation>Der Ordner &apos;%1&apos; existiert nicht.
Ihre Ordnerliste muss aktualisiert werden.</translation>
    </message>
    <message>
        <source>Properties of folder</source>
        <translation>Eigenschaften des Ordners</translation>
    </message>
    <message>
        <source>Refresh folderlist</source>
        <translation>Ordnerliste aktualisieren</translation>
    </message>
    <message>
        <source>Delete the items automatically, if folder does not exist?</source>
        <translation>Einträge automatisch löschen, wenn der Ordner nicht existiert?</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Wrong set of parameters in command line.</source>
        <translation>Ungültige Kombination von Parametern in der Befehlszeile.</translation>
    </message>
    <message>
        <source>Unknown or incorrect parameter in command line.</source>
        <translation>Unbekannter oder ungültiger Parameter in der Befehlszeile.</translation>
    </message>
    <message>
        <source>Expected the filename in command line.
</source>
        <translation>In der Befehlszeile fehlt der Dateiname.
</translation>
    </message>
    <message>
        <source>Wrong filename in command line.
Can&apos;t open file: </source>
        <translation>Ungültiger Dateiname in der Befehlszeile.
Datei kann nicht geöffnet werden: </translation>
    </message>
    <message>
        <source>Expected a filemask in command line.
</source>
        <translation>In der Befehlszeile fehlt eine Dateimaske.
</translation>
    </message>
    <message>
        <source>Expected a drive(s) in command line.
</source>
        <translation>In der Befehlszeile fehlen die Laufwerke.
</translation>
    </message>
    <message>
        <source>Help Error</source>
        <translation>Hilfefehler</translation>
    </message>
    <message>
        <source>Cleaning selected</source>
        <translation>Ausgewählte bereinigen</translation>
    </message>
    <message>
        <source>Folder event</source>
        <translation>Ordnerereignis</translation>
    </message>
    <message>
        <source>File event</source>
        <translation>Dateiereignis</translation>
    </message>
    <message>
        <source>File Clean: Delete</source>
        <translation>Dateibereinigung: Löschen</translation>
    </message>
    <message>
        <source>File Clean: Delete file</source>
        <translation>Dateibereinigung: Datei löschen</translation>
    </message>
    <message>
        <source>a file exists at the original path</source>
        <translation>am ursprünglichen Pfad liegt eine Datei</translation>
    </message>
    <message>
        <source>the original folder is gone</source>
        <translation>der ursprüngliche Ordner ist nicht mehr da</translation>
    </message>
    <message>
        <source>no longer in the trash</source>
        <translation>nicht mehr im Papierkorb</translation>
    </message>
    <message>
        <source>it cannot be moved back</source>
        <translation>sie kann nicht zurückverschoben werden</translation>
    </message>
    <message>
        <source>Restored</source>
        <translation>Wiederhergestellt</translation>
    </message>
    <message>
        <source>Restored before</source>
        <translation>Schon vorher wiederhergestellt</translation>
    </message>
    <message>
        <source>Not restored: %1</source>
        <translation>Nicht wiederhergestellt: %1</translation>
    </message>
    <message>
        <source>Kelvane</source>
        <translation>Kelvane</translation>
    </message>
    <message>
        <source>Can&apos;t open the help file.
File %1 is not exist, or HTML help system not installed.</source>
        <translation>Die Hilfedatei kann nicht geöffnet werden.
Die Datei %1 existiert nicht, oder es ist kein HTML-Hilfesystem installiert.</translation>
    </message>
    <message>
        <source>&amp;Go on</source>
        <translation>&amp;Weiter</translation>
    </message>
    <message>
        <source>Go on &amp;without showing more</source>
        <translation>Weiter &amp;ohne weitere Meldungen</translation>
    </message>
    <message>
        <source>&amp;Stop the search</source>
        <translation>&amp;Suche anhalten</translation>
    </message>
    <message>
        <source>Unread folders...</source>
        <translation>Ungelesene Ordner...</translation>
    </message>
    <message>
        <source>1 folder could not be read</source>
        <translation>1 Ordner konnte nicht gelesen werden</translation>
    </message>
    <message>
        <source>%1 folders could not be read</source>
        <translation>%1 Ordner konnten nicht gelesen werden</translation>
    </message>
    <message>
        <source>Unread folders</source>
        <translation>Ungelesene Ordner</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>Cause</source>
        <translation>Ursache</translation>
    </message>
    <message>
        <source>The data folder %1 could be changed by another user (%2).
No recovery copy of a list is kept or read there, and unattended events refuse to run.</source>
        <translation>Der Datenordner %1 könnte von einem anderen Benutzer geändert werden (%2).
Dort wird keine Wiederherstellungskopie einer Liste angelegt oder gelesen, und unbeaufsichtigte Ereignisse werden nicht ausgeführt.</translation>
    </message>
    <message>
        <source>Can&apos;t open the help file.
No program could open %1: install a web browser or choose a default one.</source>
        <translation>Die Hilfedatei kann nicht geöffnet werden.
Kein Programm konnte %1 öffnen: Installieren Sie einen Webbrowser oder wählen Sie einen Standard.</translation>
    </message>
</context>
</TS>
