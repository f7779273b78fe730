<?xml version="1.0" encoding="utf-8"?>
<!-- SPDX-License-Identifier: GPL-3.0-or-later -->
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name></name>
    <message id="tessarine_0">
        <source>Project</source>
        <translation>Projekt</translation>
    </message>
    <message id="tessarine_1">
        <source>About...</source>
        <translation>Über...</translation>
    </message>
    <message id="tessarine_2">
        <source>About MUI...</source>
        <translation>Über MUI...</translation>
    </message>
    <message id="tessarine_3">
        <source>Quit</source>
        <translation>Beenden</translation>
    </message>
    <message id="tessarine_4">
        <source>Creating in progress</source>
        <translation>Erzeugung läuft</translation>
    </message>
    <message id="tessarine_5">
        <source>Source file</source>
        <translation>Quelldatei</translation>
    </message>
    <message id="tessarine_6">
        <source>Destination file</source>
        <translation>Zieldatei</translation>
    </message>
    <message id="tessarine_7">
        <source>Tessarine main window</source>
        <translation>Tessarine-Hauptfenster</translation>
    </message>
    <message id="tessarine_8">
        <source>Site title</source>
        <translation>Seitentitel</translation>
    </message>
    <message id="tessarine_9">
        <source>Source</source>
        <translation>Quelle</translation>
    </message>
    <message id="tessarine_10">
        <source><byte value="x1b"/>cSource directory</source>
        <translation><byte value="x1b"/>cQuellverzeichnis</translation>
    </message>
    <message id="tessarine_11">
        <source>Please select source dir</source>
        <translation>Bitte Quellverzeichnis wählen</translation>
    </message>
    <message id="tessarine_12">
        <source>Destination</source>
        <translation>Ziel</translation>
    </message>
    <message id="tessarine_13">
        <source><byte value="x1b"/>cDirectory</source>
        <translation><byte value="x1b"/>cVerzeichnis</translation>
    </message>
    <message id="tessarine_14">
        <source>Please select desantion dir</source>
        <translation>Bitte Zielverzeichnis wählen</translation>
    </message>
    <message id="tessarine_15">
        <source><byte value="x1b"/>cHTML filename</source>
        <translation><byte value="x1b"/>cHTML-Dateiname</translation>
    </message>
    <message id="tessarine_16">
        <source><byte value="x1b"/>cPicture dir name</source>
        <translation><byte value="x1b"/>cName des Bildverzeichnisses</translation>
    </message>
    <message id="tessarine_17">
        <source><byte value="x1b"/>cPreview dir name</source>
        <translation><byte value="x1b"/>cName des Vorschauverzeichnisses</translation>
    </message>
    <message id="tessarine_18">
        <source>HTML settings</source>
        <translation>HTML-Einstellungen</translation>
    </message>
    <message id="tessarine_19">
        <source>Background color settings</source>
        <translation>Hintergrundfarbe</translation>
    </message>
    <message id="tessarine_20">
        <source>Red</source>
        <translation>Rot</translation>
    </message>
    <message id="tessarine_21">
        <source>Green</source>
        <translation>Grün</translation>
    </message>
    <message id="tessarine_22">
        <source>Blue</source>
        <translation>Blau</translation>
    </message>
    <message id="tessarine_23">
        <source>Text color settings</source>
        <translation>Textfarbe</translation>
    </message>
    <message id="tessarine_24">
        <source>Link color settings</source>
        <translation>Linkfarbe</translation>
    </message>
    <message id="tessarine_25">
        <source>VLink color settings</source>
        <translation>Farbe besuchter Links</translation>
    </message>
    <message id="tessarine_26">
        <source>Pictures in column:</source>
        <translation>Bilder pro Zeile:</translation>
    </message>
    <message id="tessarine_27">
        <source>Preview:</source>
        <translation>Vorschau:</translation>
    </message>
    <message id="tessarine_28">
        <source>Thumbnails</source>
        <translation>Vorschaubilder</translation>
    </message>
    <message id="tessarine_29">
        <source>Scale:</source>
        <translation>Skalierung:</translation>
    </message>
    <message id="tessarine_30">
        <source><byte value="x1b"/>cwidth:</source>
        <translation><byte value="x1b"/>cBreite:</translation>
    </message>
    <message id="tessarine_31">
        <source><byte value="x1b"/>cheight:</source>
        <translation><byte value="x1b"/>cHöhe:</translation>
    </message>
    <message id="tessarine_32">
        <source><byte value="x1b"/>cSave all files as loaded</source>
        <translation><byte value="x1b"/>cAlle Dateien wie geladen speichern</translation>
    </message>
    <message id="tessarine_33">
        <source>Output pictures</source>
        <translation>Ausgabebilder</translation>
    </message>
    <message id="tessarine_34">
        <source>Generate</source>
        <translation>Erzeugen</translation>
    </message>
    <message id="tessarine_35">
        <source>JPEG</source>
        <translation>JPEG</translation>
    </message>
    <message id="tessarine_36">
        <source>Only pictures</source>
        <translation>Nur Bilder</translation>
    </message>
    <message id="tessarine_37">
        <source>Pictures with titles</source>
        <translation>Bilder mit Titeln</translation>
    </message>
    <message id="tessarine_38">
        <source>Save without scale(JPEG)</source>
        <translation>Ohne Skalierung speichern (JPEG)</translation>
    </message>
    <message id="tessarine_39">
        <source>Scale in pixels(JPEG)</source>
        <translation>In Pixeln skalieren (JPEG)</translation>
    </message>
    <message id="tessarine_40">
        <source>Scale in precent(JPEG)</source>
        <translation>In Prozent skalieren (JPEG)</translation>
    </message>
    <message id="tessarine_41">
        <source>In pixels</source>
        <translation>In Pixeln</translation>
    </message>
    <message id="tessarine_42">
        <source>In percents</source>
        <translation>In Prozent</translation>
    </message>
    <message id="tessarine_43">
        <source>Main page</source>
        <translation>Hauptseite</translation>
    </message>
    <message id="tessarine_44">
        <source>HTML page</source>
        <translation>HTML-Seite</translation>
    </message>
    <message id="tessarine_45">
        <source>Output page</source>
        <translation>Ausgabe</translation>
    </message>
    <message id="tessarine_46">
        <source>Cannot write desantion file!</source>
        <translation>Zieldatei kann nicht geschrieben werden!</translation>
    </message>
    <message id="tessarine_47">
        <source>Cannot find source file!</source>
        <translation>Quelldatei nicht gefunden!</translation>
    </message>
    <message id="tessarine_48">
        <source>Cannot allocate memory for bitmap!</source>
        <translation>Kein Speicher für die Bitmap!</translation>
    </message>
    <message id="tessarine_49">
        <source>Cannot allocate memory!</source>
        <translation>Kein Speicher frei!</translation>
    </message>
    <message id="tessarine_50">
        <source>Directory is a file!</source>
        <translation>Verzeichnis ist eine Datei!</translation>
    </message>
    <message id="tessarine_51">
        <source>Could not examine!</source>
        <translation>Untersuchen fehlgeschlagen!</translation>
    </message>
    <message id="tessarine_52">
        <source>Cannot create file!</source>
        <translation>Datei kann nicht angelegt werden!</translation>
    </message>
    <message id="tessarine_53">
        <source>Could not lock the directory!</source>
        <translation>Verzeichnis kann nicht gesperrt werden!</translation>
    </message>
    <message id="tessarine_54">
        <source>There is no name in picture dir!</source>
        <translation>Kein Name für das Bildverzeichnis!</translation>
    </message>
    <message id="tessarine_55">
        <source>There is no name in preview dir!</source>
        <translation>Kein Name für das Vorschauverzeichnis!</translation>
    </message>
    <message id="tessarine_56">
        <source>There is no name in html file name!</source>
        <translation>Kein Name für die HTML-Datei!</translation>
    </message>
    <message id="tessarine_57">
        <source>There is no name in destination directory!</source>
        <translation>Kein Name für das Zielverzeichnis!</translation>
    </message>
    <message id="tessarine_58">
        <source>There is no name in source directory!</source>
        <translation>Kein Name für das Quellverzeichnis!</translation>
    </message>
    <message id="tessarine_59">
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message id="tessarine_60">
        <source>Select all files</source>
        <translation>Alle Dateien wählen</translation>
    </message>
    <message id="tessarine_61">
        <source>Toggle</source>
        <translation>Umkehren</translation>
    </message>
    <message id="tessarine_62">
        <source>Keep aspect</source>
        <translation>Seitenverhältnis halten</translation>
    </message>
    <message id="tessarine_63">
        <source>Scale Mode</source>
        <translation>Skalierungsart</translation>
    </message>
    <message id="tessarine_64">
        <source>Files page</source>
        <translation>Dateien</translation>
    </message>
    <message id="tessarine_65">
        <source>Configuration</source>
        <translation>Konfiguration</translation>
    </message>
    <message id="tessarine_66">
        <source>Load...</source>
        <translation>Laden...</translation>
    </message>
    <message id="tessarine_67">
        <source>Save...</source>
        <translation>Speichern...</translation>
    </message>
    <message id="tessarine_68">
        <source>Page details</source>
        <translation>Seitendetails</translation>
    </message>
    <message id="tessarine_69">
        <source>Only filename</source>
        <translation>Nur Dateiname</translation>
    </message>
    <message id="tessarine_70">
        <source>Only comment</source>
        <translation>Nur Kommentar</translation>
    </message>
    <message id="tessarine_71">
        <source>Filename and comment</source>
        <translation>Dateiname und Kommentar</translation>
    </message>
    <message id="tessarine_72">
        <source>Text under picture (main page):</source>
        <translation>Text unter dem Bild (Übersicht):</translation>
    </message>
    <message id="tessarine_73">
        <source>Text under picture (subpage):</source>
        <translation>Text unter dem Bild (Bildseite):</translation>
    </message>
    <message id="tessarine_74">
        <source>Comment</source>
        <translation>Kommentar</translation>
    </message>
    <message id="tessarine_75">
        <source>Internal Picshow</source>
        <translation>Interne Bildanzeige</translation>
    </message>
    <message id="tessarine_76">
        <source>Columns on page:</source>
        <translation>Zeilen pro Seite:</translation>
    </message>
    <message id="tessarine_77">
        <source>Load Colors...</source>
        <translation>Farben laden...</translation>
    </message>
    <message id="tessarine_78">
        <source>Save Colors...</source>
        <translation>Farben speichern...</translation>
    </message>
    <message id="tessarine_79">
        <source>Page menu:</source>
        <translation>Seitenmenü:</translation>
    </message>
    <message id="tessarine_80">
        <source>On top</source>
        <translation>Oben</translation>
    </message>
    <message id="tessarine_81">
        <source>On bottom</source>
        <translation>Unten</translation>
    </message>
    <message id="tessarine_82">
        <source>Both</source>
        <translation>Beide</translation>
    </message>
    <message id="tessarine_83">
        <source>Same width with aspect</source>
        <translation>Gleiche Breite, Seitenverhältnis halten</translation>
    </message>
    <message id="tessarine_84">
        <source>Same height with aspect</source>
        <translation>Gleiche Höhe, Seitenverhältnis halten</translation>
    </message>
    <message id="tessarine_85">
        <source>Change type:</source>
        <translation>Quellenart:</translation>
    </message>
    <message id="tessarine_86">
        <source>Fast thumbnails</source>
        <translation>Schnelle Vorschaubilder</translation>
    </message>
    <message id="tessarine_87">
        <source>Cannot save file!</source>
        <translation>Datei kann nicht gespeichert werden!</translation>
    </message>
    <message id="tessarine_88">
        <source>Create the folder %1?</source>
        <translation>Den Ordner %1 anlegen?</translation>
    </message>
    <message id="tessarine_89">
        <source>Gallery written: %1 pictures</source>
        <translation>Galerie geschrieben: %1 Bilder</translation>
    </message>
    <message id="tessarine_90">
        <source>Stopped: %1 of %2 pictures</source>
        <translation>Abgebrochen: %1 von %2 Bildern</translation>
    </message>
    <message id="tessarine_91">
        <source>Open in browser</source>
        <translation>Im Browser öffnen</translation>
    </message>
    <message id="tessarine_92">
        <source>Cannot use %1: its name is not UTF-8.</source>
        <translation>%1 kann nicht verwendet werden: der Name ist kein UTF-8.</translation>
    </message>
    <message id="tessarine_93">
        <source>Page style:</source>
        <translation>Seitenstil:</translation>
    </message>
    <message id="tessarine_94">
        <source>Classic</source>
        <translation>Klassisch</translation>
    </message>
    <message id="tessarine_95">
        <source>Modern</source>
        <translation>Modern</translation>
    </message>
    <message id="tessarine_96">
        <source>Modern pages</source>
        <translation>Moderne Seiten</translation>
    </message>
    <message id="tessarine_97">
        <source>Thumbnail box:</source>
        <translation>Rahmen der Vorschaubilder:</translation>
    </message>
    <message id="tessarine_98">
        <source>Web version box:</source>
        <translation>Rahmen der Webfassung:</translation>
    </message>
    <message id="tessarine_99">
        <source>JPEG quality:</source>
        <translation>JPEG-Qualität:</translation>
    </message>
    <message id="tessarine_100">
        <source>Don't show again</source>
        <translation>Nicht mehr zeigen</translation>
    </message>
    <message id="tessarine_101">
        <source>Messages of this run: %1</source>
        <translation>Meldungen dieses Laufs: %1</translation>
    </message>
    <message id="tessarine_102">
        <source>%1 (%2 times)</source>
        <translation>%1 (%2-mal)</translation>
    </message>
    <message id="tessarine_103">
        <source>Cannot store the comment!</source>
        <translation>Kommentar kann nicht gespeichert werden!</translation>
    </message>
    <message id="tessarine_104">
        <source>Order:</source>
        <translation>Reihenfolge:</translation>
    </message>
    <message id="tessarine_105">
        <source>By name</source>
        <translation>Nach Name</translation>
    </message>
    <message id="tessarine_106">
        <source>By date, oldest first</source>
        <translation>Nach Datum, älteste zuerst</translation>
    </message>
    <message id="tessarine_107">
        <source>By date, newest first</source>
        <translation>Nach Datum, neueste zuerst</translation>
    </message>
    <message id="tessarine_108">
        <source>Include sub-folders</source>
        <translation>Unterordner einbeziehen</translation>
    </message>
    <message id="tessarine_109">
        <source>Only changed pictures</source>
        <translation>Nur geänderte Bilder</translation>
    </message>
    <message id="tessarine_110">
        <source>Update record damaged; every picture is made again:</source>
        <translation>Aktualisierungsliste beschädigt; alle Bilder werden neu erstellt:</translation>
    </message>
    <message id="tessarine_111">
        <source>%1 files in the output folders were not written by this run</source>
        <translation>%1 Dateien in den Ausgabeordnern stammen nicht aus diesem Lauf</translation>
    </message>
    <message id="tessarine_112">
        <source>Follow folder links</source>
        <translation>Ordnerverknüpfungen folgen</translation>
    </message>
    <message id="tessarine_window_name_column">
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message id="tessarine_window_size_column">
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message id="tessarine_window_date_column">
        <source>Date</source>
        <translation>Datum</translation>
    </message>
    <message id="tessarine_window_choose_colour">
        <source>Choose a colour</source>
        <translation>Farbe wählen</translation>
    </message>
    <message id="tessarine_window_key_0">
        <source>P</source>
        <extracomment>Mnemonic of the menu entry "Project": one letter of its translation, distinct within its menu</extracomment>
        <translation>P</translation>
    </message>
    <message id="tessarine_window_key_65">
        <source>C</source>
        <extracomment>Mnemonic of the menu entry "Configuration": one letter of its translation, distinct within its menu</extracomment>
        <translation>K</translation>
    </message>
    <message id="tessarine_window_key_66">
        <source>L</source>
        <extracomment>Mnemonic of the menu entry "Load...": one letter of its translation, distinct within its menu</extracomment>
        <translation>L</translation>
    </message>
    <message id="tessarine_window_key_67">
        <source>S</source>
        <extracomment>Mnemonic of the menu entry "Save...": one letter of its translation, distinct within its menu</extracomment>
        <translation>S</translation>
    </message>
    <message id="tessarine_window_key_77">
        <source>C</source>
        <extracomment>Mnemonic of the menu entry "Load Colors...": one letter of its translation, distinct within its menu</extracomment>
        <translation>F</translation>
    </message>
    <message id="tessarine_window_key_78">
        <source>v</source>
        <extracomment>Mnemonic of the menu entry "Save Colors...": one letter of its translation, distinct within its menu</extracomment>
        <translation>p</translation>
    </message>
    <message id="tessarine_window_key_1">
        <source>A</source>
        <extracomment>Mnemonic of the menu entry "About...": one letter of its translation, distinct within its menu</extracomment>
        <translation>Ü</translation>
    </message>
    <message id="tessarine_window_key_2">
        <source>t</source>
        <extracomment>Mnemonic of the menu entry "About MUI... (shown as About Qt...)": one letter of its translation, distinct within its menu</extracomment>
        <translation>Q</translation>
    </message>
    <message id="tessarine_window_key_3">
        <source>Q</source>
        <extracomment>Mnemonic of the menu entry "Quit": one letter of its translation, distinct within its menu</extracomment>
        <translation>B</translation>
    </message>
    <message id="tessarine_window_key_59">
        <source>S</source>
        <extracomment>Mnemonic of the menu entry "Save (Configuration)": one letter of its translation, distinct within its menu</extracomment>
        <translation>S</translation>
    </message>
</context>
</TS>
