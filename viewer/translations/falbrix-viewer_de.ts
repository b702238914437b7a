<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>PdfDocument</name>
    <message>
        <source>no such file</source>
        <translation>keine solche Datei</translation>
    </message>
    <message>
        <source>not a regular file</source>
        <translation>keine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>protected by a password</source>
        <translation>durch ein Kennwort geschützt</translation>
    </message>
    <message>
        <source>not a readable PDF file</source>
        <translation>keine lesbare PDF-Datei</translation>
    </message>
</context>
<context>
    <name>PluginFolders</name>
    <message>
        <source>Plug-in folders:
</source>
        <translation>Erweiterungsordner:
</translation>
    </message>
    <message>
        <source> (missing)</source>
        <translation> (fehlt)</translation>
    </message>
    <message>
        <source>Modules:
</source>
        <translation>Module:
</translation>
    </message>
    <message>
        <source>  none
</source>
        <translation>  keine
</translation>
    </message>
    <message>
        <source>  %1: loaded
</source>
        <translation>  %1: geladen
</translation>
    </message>
    <message>
        <source>  %1: loaded as %2
</source>
        <translation>  %1: geladen als %2
</translation>
    </message>
    <message>
        <source>  %1: not loaded: %2
</source>
        <translation>  %1: nicht geladen: %2
</translation>
    </message>
</context>
<context>
    <name>PluginHost</name>
    <message>
        <source>cannot be loaded: %1</source>
        <translation>lässt sich nicht laden: %1</translation>
    </message>
    <message>
        <source>exports no PlugInMain</source>
        <translation>exportiert kein PlugInMain</translation>
    </message>
    <message>
        <source>PlugInMain answered false</source>
        <translation>PlugInMain antwortete false</translation>
    </message>
    <message>
        <source>speaks hand-shake version %1, the viewer speaks %2</source>
        <translation>spricht die Handshake-Version %1, der Viewer spricht %2</translation>
    </message>
    <message>
        <source>PlugInMain gave no setup procedure</source>
        <translation>PlugInMain gab keine Setup-Prozedur</translation>
    </message>
    <message>
        <source>setup procedure answered false</source>
        <translation>die Setup-Prozedur antwortete false</translation>
    </message>
    <message>
        <source>setup procedure gave no hand-shake procedure</source>
        <translation>die Setup-Prozedur gab keine Handshake-Prozedur</translation>
    </message>
    <message>
        <source>hand-shake procedure answered false</source>
        <translation>die Handshake-Prozedur antwortete false</translation>
    </message>
    <message>
        <source>hand-shake ended by an exception</source>
        <translation>der Handshake endete mit einer Ausnahme</translation>
    </message>
    <message>
        <source>register procedure answered false</source>
        <translation>die Register-Prozedur antwortete false</translation>
    </message>
    <message>
        <source>initialise procedure answered false</source>
        <translation>die Initialisierungsprozedur antwortete false</translation>
    </message>
</context>
<context>
    <name>SettingsFile</name>
    <message>
        <source>cannot be read</source>
        <translation>kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>is a FIFO, not a regular file</source>
        <translation>ist eine FIFO, keine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>is a folder, not a regular file</source>
        <translation>ist ein Ordner, keine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>is a device, not a regular file</source>
        <translation>ist ein Gerät, keine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>is not a regular file</source>
        <translation>ist keine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>is larger than %1 bytes</source>
        <translation>ist größer als %1 Bytes</translation>
    </message>
</context>
<context>
    <name>falbrix::app::FindBar</name>
    <message>
        <source>Find in document</source>
        <translation>Im Dokument suchen</translation>
    </message>
    <message>
        <source>Previous match (Shift+F3)</source>
        <translation>Voriger Treffer (Umschalt+F3)</translation>
    </message>
    <message>
        <source>Next match (F3)</source>
        <translation>Nächster Treffer (F3)</translation>
    </message>
    <message>
        <source>Close (Esc)</source>
        <translation>Schließen (Esc)</translation>
    </message>
    <message>
        <source>Find:</source>
        <translation>Suchen:</translation>
    </message>
    <message>
        <source>Searching…</source>
        <translation>Suche läuft …</translation>
    </message>
    <message>
        <source>No matches</source>
        <translation>Keine Treffer</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>%1 von %2</translation>
    </message>
</context>
<context>
    <name>falbrix::app::MainWindow</name>
    <message>
        <source>No document is open.

Open a PDF file with File ▸ Open (%1), pick one of File ▸ Open Recent, or drop one here.</source>
        <translation>Kein Dokument ist geöffnet.

Öffnen Sie eine PDF-Datei mit Datei ▸ Öffnen (%1), wählen Sie eine unter Datei ▸ Zuletzt geöffnet, oder ziehen Sie eine hierher.</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>Cannot open %1</source>
        <translation>%1 lässt sich nicht öffnen</translation>
    </message>
    <message>
        <source>Cannot open %1 files</source>
        <translation>%1 Dateien lassen sich nicht öffnen</translation>
    </message>
    <message>
        <source>Cannot open</source>
        <translation>Öffnen nicht möglich</translation>
    </message>
    <message>
        <source>This file did not open:</source>
        <translation>Diese Datei ließ sich nicht öffnen:</translation>
    </message>
    <message>
        <source>These files did not open:</source>
        <translation>Diese Dateien ließen sich nicht öffnen:</translation>
    </message>
    <message>
        <source>%1 – %2</source>
        <translation>%1 – %2</translation>
    </message>
    <message>
        <source>%1 changed on disk and was read anew</source>
        <translation>%1 wurde auf der Platte geändert und neu gelesen</translation>
    </message>
    <message>
        <source>%1 changed on disk and cannot be read: the pages shown are those read before</source>
        <translation>%1 wurde auf der Platte geändert und lässt sich nicht lesen: die Seiten sind die zuvor gelesenen</translation>
    </message>
    <message>
        <source>&amp;Window</source>
        <translation>&amp;Fenster</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>About &amp;Extensions</source>
        <translation>Über die &amp;Erweiterungen</translation>
    </message>
    <message>
        <source>&amp;About falbrix-viewer</source>
        <translation>Über &amp;falbrix-viewer</translation>
    </message>
    <message>
        <source>About falbrix-viewer</source>
        <translation>Über falbrix-viewer</translation>
    </message>
    <message>
        <source>falbrix-viewer: a PDF viewer that hosts navigator plug-ins.</source>
        <translation>falbrix-viewer: ein PDF-Viewer, der Navigator-Erweiterungen aufnimmt.</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>&amp;Öffnen …</translation>
    </message>
    <message>
        <source>Open &amp;Recent</source>
        <translation>Zuletzt &amp;geöffnet</translation>
    </message>
    <message>
        <source>&amp;Print...</source>
        <translation>&amp;Drucken …</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Schließen</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <source>Select &amp;All on the Page</source>
        <translation>&amp;Alles auf der Seite auswählen</translation>
    </message>
    <message>
        <source>&amp;Find...</source>
        <translation>&amp;Suchen …</translation>
    </message>
    <message>
        <source>Find &amp;Next</source>
        <translation>&amp;Weitersuchen</translation>
    </message>
    <message>
        <source>Find &amp;Previous</source>
        <translation>&amp;Rückwärts suchen</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <source>Zoom &amp;In</source>
        <translation>Ver&amp;größern</translation>
    </message>
    <message>
        <source>Zoom &amp;Out</source>
        <translation>Ver&amp;kleinern</translation>
    </message>
    <message>
        <source>&amp;Actual Size</source>
        <translation>&amp;Originalgröße</translation>
    </message>
    <message>
        <source>Fit &amp;Width</source>
        <translation>&amp;Breite einpassen</translation>
    </message>
    <message>
        <source>Fit &amp;Page</source>
        <translation>&amp;Seite einpassen</translation>
    </message>
    <message>
        <source>Rotate &amp;Left</source>
        <translation>Nach l&amp;inks drehen</translation>
    </message>
    <message>
        <source>Rotate &amp;Right</source>
        <translation>Nach &amp;rechts drehen</translation>
    </message>
    <message>
        <source>&amp;Two Pages</source>
        <translation>&amp;Zwei Seiten</translation>
    </message>
    <message>
        <source>Side&amp;bar</source>
        <translation>Seiten&amp;leiste</translation>
    </message>
    <message>
        <source>F&amp;ull Screen</source>
        <translation>&amp;Vollbild</translation>
    </message>
    <message>
        <source>Pr&amp;esentation</source>
        <translation>&amp;Präsentation</translation>
    </message>
    <message>
        <source>&amp;Go</source>
        <translation>&amp;Gehe zu</translation>
    </message>
    <message>
        <source>&amp;Next Page</source>
        <translation>&amp;Nächste Seite</translation>
    </message>
    <message>
        <source>&amp;Previous Page</source>
        <translation>&amp;Vorige Seite</translation>
    </message>
    <message>
        <source>&amp;First Page</source>
        <translation>&amp;Erste Seite</translation>
    </message>
    <message>
        <source>&amp;Last Page</source>
        <translation>&amp;Letzte Seite</translation>
    </message>
    <message>
        <source>&amp;Go to Page...</source>
        <translation>Zu &amp;Seite …</translation>
    </message>
    <message>
        <source>&amp;Back</source>
        <translation>&amp;Zurück</translation>
    </message>
    <message>
        <source>For&amp;ward</source>
        <translation>Vor&amp;wärts</translation>
    </message>
    <message>
        <source>&amp;%1 %2</source>
        <translation>&amp;%1 %2</translation>
    </message>
    <message>
        <source>&amp;Clear the List</source>
        <translation>Liste &amp;leeren</translation>
    </message>
    <message>
        <source>&amp;Next Tab</source>
        <translation>&amp;Nächster Reiter</translation>
    </message>
    <message>
        <source>About %1</source>
        <translation>Über %1</translation>
    </message>
    <message>
        <source>%1
loaded from %2</source>
        <translation>%1
geladen aus %2</translation>
    </message>
    <message>
        <source>Open PDF files</source>
        <translation>PDF-Dateien öffnen</translation>
    </message>
    <message>
        <source>PDF files (*.pdf);;All files (*)</source>
        <translation>PDF-Dateien (*.pdf);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Cannot present: %1 cannot be read any more</source>
        <translation>Präsentation nicht möglich: %1 lässt sich nicht mehr lesen</translation>
    </message>
    <message>
        <source>&amp;Follow the Link</source>
        <translation>Dem &amp;Verweis folgen</translation>
    </message>
    <message>
        <source>Copy the Link&apos;s &amp;Address</source>
        <translation>&amp;Adresse des Verweises kopieren</translation>
    </message>
    <message>
        <source>The link leads to %1, which the viewer does not open.</source>
        <translation>Der Verweis führt zu %1, das der Viewer nicht öffnet.</translation>
    </message>
    <message>
        <source>Open a link</source>
        <translation>Einen Verweis öffnen</translation>
    </message>
    <message>
        <source>Open this address outside the viewer?</source>
        <translation>Diese Adresse außerhalb des Viewers öffnen?</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>&amp;Öffnen</translation>
    </message>
    <message>
        <source>Cannot print: %1 cannot be read any more</source>
        <translation>Drucken nicht möglich: %1 lässt sich nicht mehr lesen</translation>
    </message>
    <message>
        <source>Cannot print %1 into itself: choose another file</source>
        <translation>%1 lässt sich nicht in sich selbst drucken: wählen Sie eine andere Datei</translation>
    </message>
    <message>
        <source>Printed %1 as pictures: install ghostscript to keep the text</source>
        <translation>%1 als Bilder gedruckt: installieren Sie ghostscript, damit der Text erhalten bleibt</translation>
    </message>
    <message>
        <source>Printing %1 did not begin: %2</source>
        <translation>Das Drucken von %1 begann nicht: %2</translation>
    </message>
    <message>
        <source>Printing %1 into %2...</source>
        <translation>%1 wird in %2 gedruckt …</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Printed %1 into %2</source>
        <translation>%1 in %2 gedruckt</translation>
    </message>
    <message>
        <source>Printing %1 was cancelled</source>
        <translation>Das Drucken von %1 wurde abgebrochen</translation>
    </message>
    <message>
        <source>Printing %1 did not finish: %2</source>
        <translation>Das Drucken von %1 wurde nicht fertig: %2</translation>
    </message>
    <message>
        <source>Printing %1...</source>
        <translation>%1 wird gedruckt …</translation>
    </message>
    <message>
        <source>Printed %1</source>
        <translation>%1 gedruckt</translation>
    </message>
    <message>
        <source>Printing %1 did not finish</source>
        <translation>Das Drucken von %1 wurde nicht fertig</translation>
    </message>
    <message>
        <source>Toolbar</source>
        <translation>Werkzeugleiste</translation>
    </message>
    <message>
        <source>The page shown: type a number and Enter to go there</source>
        <translation>Die angezeigte Seite: eine Nummer eingeben und Enter, um dorthin zu gehen</translation>
    </message>
    <message>
        <source>Page </source>
        <translation>Seite </translation>
    </message>
    <message>
        <source>%1 is no zoom: type a percentage such as 150</source>
        <translation>%1 ist kein Zoom: geben Sie einen Prozentwert wie 150 ein</translation>
    </message>
    <message>
        <source>The zoom goes from %1 to %2</source>
        <translation>Der Zoom reicht von %1 bis %2</translation>
    </message>
    <message>
        <source>Page %1 is beyond the end: this document has one page.</source>
        <translation>Seite %1 liegt hinter dem Ende: dieses Dokument hat eine Seite.</translation>
    </message>
    <message>
        <source>Page %1 is beyond the end: this document has %2 pages.</source>
        <translation>Seite %1 liegt hinter dem Ende: dieses Dokument hat %2 Seiten.</translation>
    </message>
    <message>
        <source> of %1</source>
        <translation> von %1</translation>
    </message>
    <message>
        <source>%1 %2: the recent files and where documents were left are not kept this time</source>
        <translation>%1 %2: die zuletzt geöffneten Dateien und wo Dokumente verlassen wurden, werden diesmal nicht behalten</translation>
    </message>
</context>
<context>
    <name>falbrix::app::OutlinePanel</name>
    <message>
        <source>This document has no outline.</source>
        <translation>Dieses Dokument hat kein Inhaltsverzeichnis.</translation>
    </message>
    <message>
        <source>Entries deeper than %1 levels are left out.</source>
        <translation>Einträge tiefer als %1 Ebenen sind ausgelassen.</translation>
    </message>
    <message>
        <source>Entries after the first %1 are left out.</source>
        <translation>Einträge nach den ersten %1 sind ausgelassen.</translation>
    </message>
</context>
<context>
    <name>falbrix::app::PdfFilePrinting</name>
    <message>
        <source>ghostscript is not installed</source>
        <translation>ghostscript ist nicht installiert</translation>
    </message>
    <message>
        <source>%1 cannot be written: %2</source>
        <translation>%1 lässt sich nicht schreiben: %2</translation>
    </message>
    <message>
        <source>no room for a temporary file: %1</source>
        <translation>kein Platz für eine temporäre Datei: %1</translation>
    </message>
    <message>
        <source>ghostscript did not start: %1</source>
        <translation>ghostscript startete nicht: %1</translation>
    </message>
    <message>
        <source>the document cannot be read any more</source>
        <translation>das Dokument lässt sich nicht mehr lesen</translation>
    </message>
    <message>
        <source>ghostscript failed</source>
        <translation>ghostscript schlug fehl</translation>
    </message>
    <message>
        <source>%1 cannot be written</source>
        <translation>%1 lässt sich nicht schreiben</translation>
    </message>
</context>
<context>
    <name>falbrix::app::Sidebar</name>
    <message>
        <source>Sidebar</source>
        <translation>Seitenleiste</translation>
    </message>
    <message>
        <source>Thumbnails</source>
        <translation>Miniaturen</translation>
    </message>
    <message>
        <source>Outline</source>
        <translation>Inhalt</translation>
    </message>
</context>
<context>
    <name>falbrix::app::ZoomBox</name>
    <message>
        <source>The zoom: type a percentage and Enter, or pick one</source>
        <translation>Der Zoom: einen Prozentwert eingeben und Enter, oder einen wählen</translation>
    </message>
    <message>
        <source>Fit Width</source>
        <translation>Breite einpassen</translation>
    </message>
    <message>
        <source>Fit Page</source>
        <translation>Seite einpassen</translation>
    </message>
</context>
<context>
    <name>falbrix::view::PageView</name>
    <message>
        <source>Go to page %1</source>
        <translation>Zu Seite %1 gehen</translation>
    </message>
</context>
<context>
    <name>falbrix::view::PresentationView</name>
    <message>
        <source>Presentation</source>
        <translation>Präsentation</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>

The Falbrix navigator (menu Falbrix, item Start) reads its collection list
Falbrix2.ini, the language files and Falbrix.ini from the working directory
when that holds a Falbrix2.ini, and then opens as the viewer starts; else from
%1/Falbrix/.
falbrix-collection FOLDER makes a folder of PDF files a collection, lists it
there and opens the navigator on it.</source>
        <translation>

Der Falbrix-Navigator (Menü Falbrix, Eintrag Start) liest seine Sammlungsliste
Falbrix2.ini, die Sprachdateien und Falbrix.ini aus dem Arbeitsverzeichnis,
wenn es eine Falbrix2.ini enthält, und öffnet sich dann mit dem Start des Viewers;
sonst aus %1/Falbrix/.
falbrix-collection ORDNER macht einen Ordner mit PDF-Dateien zu einer Sammlung,
trägt sie dort ein und öffnet den Navigator darauf.</translation>
    </message>
    <message>
        <source>A PDF viewer that hosts navigator plug-ins.</source>
        <translation>Ein PDF-Viewer, der Navigator-Erweiterungen aufnimmt.</translation>
    </message>
    <message>
        <source>Print the plug-in folders and each module with whether it loads, then exit.</source>
        <translation>Die Erweiterungsordner und jedes Modul ausgeben, mit der Angabe, ob es sich lädt, dann enden.</translation>
    </message>
    <message>
        <source>Also load the plug-ins in &lt;dir&gt;.</source>
        <translation>Auch die Erweiterungen in &lt;dir&gt; laden.</translation>
    </message>
    <message>
        <source>PDF files to open; each opens where it was left. The recent files and those places are kept in %1.</source>
        <translation>Zu öffnende PDF-Dateien; jede öffnet sich dort, wo sie verlassen wurde. Die zuletzt geöffneten Dateien und diese Stellen stehen in %1.</translation>
    </message>
    <message>
        <source>[files...]</source>
        <translation>[Dateien …]</translation>
    </message>
</context>
</TS>
