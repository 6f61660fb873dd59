<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="de">
<context>
    <name>CommandLine</name>
    <message>
        <source>Nachrichtenticker am Bildschirmrand: zeigt die Schlagzeilen von RSS-, RDF- und Atom-Feeds als Laufband.
Die Optionen von Qt (-platform, -style, -reverse, ...) werden angenommen.</source>
        <translation>News ticker at the edge of the screen: shows the headlines of RSS, RDF and Atom feeds as a scrolling band.
Qt&apos;s options (-platform, -style, -reverse, ...) are accepted.</translation>
    </message>
    <message>
        <source>Unbekanntes Argument: %1</source>
        <translation>Unknown argument: %1</translation>
    </message>
    <message>
        <source>adresse</source>
        <translation>address</translation>
    </message>
    <message>
        <source>Öffnet &quot;Neuen RSS Feed anlegen&quot; mit dieser Adresse: ein Feed oder eine Webseite (http://, https://, feed://, feed:https://) oder eine Feed-Datei. Läuft der Ticker schon, öffnet er den Dialog.</source>
        <translation>Opens &quot;Add a New RSS Feed&quot; with this address: a feed or a web page (http://, https://, feed://, feed:https://) or a feed file. If the ticker is already running, it opens the dialog.</translation>
    </message>
    <message>
        <source>[adresse]</source>
        <translation>[address]</translation>
    </message>
    <message>
        <source>Strandline läuft bereits, hat die Adresse aber nicht angenommen: %1
</source>
        <translation>Strandline is already running but did not take the address: %1
</translation>
    </message>
</context>
<context>
    <name>MessageBoxes</name>
    <message>
        <source>Informationen</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>&amp;Ja</source>
        <translation>&amp;Yes</translation>
    </message>
    <message>
        <source>&amp;Nein</source>
        <translation>&amp;No</translation>
    </message>
    <message>
        <source>Fehler</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Bestätigen</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>Warnung</source>
        <translation>Warning</translation>
    </message>
</context>
<context>
    <name>OpenInExternalBrowser</name>
    <message>
        <source>Fehler Nr. %1 beim Aufruf von &quot;%2&quot; über den externen Browser.</source>
        <translation>Error %1 while opening &quot;%2&quot; in the external browser.</translation>
    </message>
    <message>
        <source>Fehler Nr. %1 beim Aufruf (via Shell) von &quot;%2&quot; über den externen Browser.</source>
        <translation>Error %1 while opening &quot;%2&quot; in the external browser (through the shell).</translation>
    </message>
    <message>
        <source>Fehler</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Das Dokument ist größer als %1 MiB.</source>
        <translation>The document is larger than %1 MiB.</translation>
    </message>
    <message>
        <source>Zeitüberschreitung: seit %1 s keine Daten vom Server.</source>
        <translation>Timed out: no data from the server for %1 s.</translation>
    </message>
</context>
<context>
    <name>RegistryKey</name>
    <message>
        <source>%1: Die Datei konnte nicht geschrieben werden.</source>
        <translation>%1: The file could not be written.</translation>
    </message>
</context>
<context>
    <name>Strandline</name>
    <message>
        <source>Möchten Sie wirklich alle Dateien im Cache-Ordner löschen?</source>
        <translation>Do you really want to delete all files in the cache folder?</translation>
    </message>
    <message>
        <source>Unbekannter Verbindungsfehler!</source>
        <translation>Unknown connection error!</translation>
    </message>
    <message>
        <source>Fehler beim Laden des Feeds: </source>
        <translation>Error loading the feed: </translation>
    </message>
    <message>
        <source>Es sind zurzeit keine Feeds ausgewählt!</source>
        <translation>No feeds are selected at the moment!</translation>
    </message>
    <message>
        <source>Es sind zurzeit keine Nachrichten verfügbar!</source>
        <translation>No news are available at the moment!</translation>
    </message>
</context>
<context>
    <name>TAutostartEntry</name>
    <message>
        <source>Der Ordner „%1“ kann nicht angelegt werden.</source>
        <translation>The folder “%1” cannot be created.</translation>
    </message>
</context>
<context>
    <name>TColorBox</name>
    <message>
        <source>Schwarz</source>
        <translation>Black</translation>
    </message>
    <message>
        <source>Kastanienbraun</source>
        <translation>Maroon</translation>
    </message>
    <message>
        <source>Grün</source>
        <translation>Green</translation>
    </message>
    <message>
        <source>Olivgrün</source>
        <translation>Olive</translation>
    </message>
    <message>
        <source>Marineblau</source>
        <translation>Navy</translation>
    </message>
    <message>
        <source>Violett</source>
        <translation>Purple</translation>
    </message>
    <message>
        <source>Blaugrün</source>
        <translation>Teal</translation>
    </message>
    <message>
        <source>Grau</source>
        <translation>Gray</translation>
    </message>
    <message>
        <source>Silber</source>
        <translation>Silver</translation>
    </message>
    <message>
        <source>Rot</source>
        <translation>Red</translation>
    </message>
    <message>
        <source>Hellgrün</source>
        <translation>Lime</translation>
    </message>
    <message>
        <source>Gelb</source>
        <translation>Yellow</translation>
    </message>
    <message>
        <source>Blau</source>
        <translation>Blue</translation>
    </message>
    <message>
        <source>Magenta</source>
        <translation>Magenta</translation>
    </message>
    <message>
        <source>Cyan</source>
        <translation>Cyan</translation>
    </message>
    <message>
        <source>Weiß</source>
        <translation>White</translation>
    </message>
    <message>
        <source>Mintgrün</source>
        <translation>Mint Green</translation>
    </message>
    <message>
        <source>Himmelblau</source>
        <translation>Sky Blue</translation>
    </message>
    <message>
        <source>Creme</source>
        <translation>Cream</translation>
    </message>
    <message>
        <source>Mittelgrau</source>
        <translation>Medium Gray</translation>
    </message>
    <message>
        <source>3D-Schatten</source>
        <translation>3D Shadow</translation>
    </message>
    <message>
        <source>3D-Licht</source>
        <translation>3D Light</translation>
    </message>
    <message>
        <source>Aktiver Rahmen</source>
        <translation>Active Border</translation>
    </message>
    <message>
        <source>Aktive Titelleiste</source>
        <translation>Active Title Bar</translation>
    </message>
    <message>
        <source>Anwendungshintergrund</source>
        <translation>Application Background</translation>
    </message>
    <message>
        <source>Bildlaufleiste</source>
        <translation>Scroll Bar</translation>
    </message>
    <message>
        <source>Deaktivierter Text</source>
        <translation>Disabled Text</translation>
    </message>
    <message>
        <source>Desktop</source>
        <translation>Desktop</translation>
    </message>
    <message>
        <source>Fenster</source>
        <translation>Window</translation>
    </message>
    <message>
        <source>Fensterrahmen</source>
        <translation>Window Frame</translation>
    </message>
    <message>
        <source>Fenstertext</source>
        <translation>Window Text</translation>
    </message>
    <message>
        <source>Hyperlink</source>
        <translation>Hyperlink</translation>
    </message>
    <message>
        <source>Inaktiver Rahmen</source>
        <translation>Inactive Border</translation>
    </message>
    <message>
        <source>Inaktive Titelleiste</source>
        <translation>Inactive Title Bar</translation>
    </message>
    <message>
        <source>Markierung</source>
        <translation>Selection</translation>
    </message>
    <message>
        <source>Markierter Text</source>
        <translation>Selected Text</translation>
    </message>
    <message>
        <source>Menü</source>
        <translation>Menu</translation>
    </message>
    <message>
        <source>Menüleiste</source>
        <translation>Menu Bar</translation>
    </message>
    <message>
        <source>Menümarkierung</source>
        <translation>Menu Selection</translation>
    </message>
    <message>
        <source>Menütext</source>
        <translation>Menu Text</translation>
    </message>
    <message>
        <source>QuickInfo-Hintergrund</source>
        <translation>Tooltip Background</translation>
    </message>
    <message>
        <source>QuickInfo-Text</source>
        <translation>Tooltip Text</translation>
    </message>
    <message>
        <source>Schaltfläche</source>
        <translation>Button</translation>
    </message>
    <message>
        <source>Schaltflächenglanz</source>
        <translation>Button Highlight</translation>
    </message>
    <message>
        <source>Schaltflächenschatten</source>
        <translation>Button Shadow</translation>
    </message>
    <message>
        <source>Schaltflächentext</source>
        <translation>Button Text</translation>
    </message>
    <message>
        <source>Text der aktiven Titelleiste</source>
        <translation>Active Title Bar Text</translation>
    </message>
    <message>
        <source>Text der inaktiven Titelleiste</source>
        <translation>Inactive Title Bar Text</translation>
    </message>
    <message>
        <source>Verlauf der aktiven Titelleiste</source>
        <translation>Active Title Bar Gradient</translation>
    </message>
    <message>
        <source>Verlauf der inaktiven Titelleiste</source>
        <translation>Inactive Title Bar Gradient</translation>
    </message>
    <message>
        <source>Keine Farbe</source>
        <translation>No Color</translation>
    </message>
    <message>
        <source>Benutzerdefiniert...</source>
        <translation>Custom...</translation>
    </message>
    <message>
        <source>Farbe</source>
        <translation>Color</translation>
    </message>
</context>
<context>
    <name>TDesignPage</name>
    <message>
        <source>Darstellung</source>
        <translation>Appearance</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>Design speichern...</source>
        <translation>Save design...</translation>
    </message>
    <message>
        <source>Erweiterte Einstellungen anzeigen</source>
        <translation>Show advanced settings</translation>
    </message>
    <message>
        <source>Farben</source>
        <translation>Colors</translation>
    </message>
    <message>
        <source>Oberes Laufband</source>
        <translation>Upper ticker</translation>
    </message>
    <message>
        <source>Von:</source>
        <translation>From:</translation>
    </message>
    <message>
        <source>Bis:</source>
        <translation>To:</translation>
    </message>
    <message>
        <source>Unteres Laufband</source>
        <translation>Lower ticker</translation>
    </message>
    <message>
        <source>Hintergrund</source>
        <translation>Background</translation>
    </message>
    <message>
        <source>Schriftart</source>
        <translation>Font</translation>
    </message>
    <message>
        <source>Standard-Meldungen:</source>
        <translation>Standard headlines:</translation>
    </message>
    <message>
        <source>Schriftart auswählen...</source>
        <translation>Choose font...</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>Schriftfarbe auswählen...</source>
        <translation>Choose font color...</translation>
    </message>
    <message>
        <source>Top-Meldungen:</source>
        <translation>Top headlines:</translation>
    </message>
    <message>
        <source>Separator:</source>
        <translation>Separator:</translation>
    </message>
    <message>
        <source>Blau</source>
        <translation>Blue</translation>
    </message>
    <message>
        <source>Schwarz</source>
        <translation>Black</translation>
    </message>
    <message>
        <source>Benutzerdefiniert...</source>
        <translation>Custom...</translation>
    </message>
    <message>
        <source>Design speichern</source>
        <translation>Save Design</translation>
    </message>
    <message>
        <source>Design-Name:</source>
        <translation>Design name:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Das Design konnte nicht gespeichert werden!</source>
        <translation>The design could not be saved!</translation>
    </message>
    <message>
        <source>Ein Design mit diesem Namen existiert bereits!</source>
        <translation>A design with this name already exists!</translation>
    </message>
    <message>
        <source>Dieser Name kann nicht als Dateiname verwendet werden!</source>
        <translation>This name cannot be used as a file name!</translation>
    </message>
</context>
<context>
    <name>TFeedPages</name>
    <message>
        <source>Verfügbare Feeds</source>
        <translation>Available Feeds</translation>
    </message>
    <message>
        <source>Neuen Feed hinzufügen</source>
        <translation>Add a new feed</translation>
    </message>
    <message>
        <source>Feed löschen</source>
        <translation>Delete feed</translation>
    </message>
    <message>
        <source>Anzeige des Feeds auf dem Tickerband</source>
        <translation>Show the feed on the ticker</translation>
    </message>
    <message>
        <source>Weitere Optionen</source>
        <translation>More options</translation>
    </message>
    <message>
        <source>Kategorie:</source>
        <translation>Category:</translation>
    </message>
    <message>
        <source>Kategorie-Filter</source>
        <translation>Category filter</translation>
    </message>
    <message>
        <source>Kategorien-Verwaltung</source>
        <translation>Manage categories</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>URI</source>
        <translation>URI</translation>
    </message>
    <message>
        <source>Informationen</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Feed-Informationen</source>
        <translation>Feed information</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>Typ:</source>
        <translation>Type:</translation>
    </message>
    <message>
        <source>Sprache:</source>
        <translation>Language:</translation>
    </message>
    <message>
        <source>Link:</source>
        <translation>Link:</translation>
    </message>
    <message>
        <source>Aktualisierung:</source>
        <translation>Updates:</translation>
    </message>
    <message>
        <source>Informationen abrufen</source>
        <translation>Get information</translation>
    </message>
    <message>
        <source>Anzeige</source>
        <translation>Display</translation>
    </message>
    <message>
        <source>Einstellungen</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Auf folgendem Laufband anzeigen:</source>
        <translation>Show on this ticker:</translation>
    </message>
    <message>
        <source>Nicht anzeigen</source>
        <translation>Do not show</translation>
    </message>
    <message>
        <source>Oben</source>
        <translation>Top</translation>
    </message>
    <message>
        <source>Unten</source>
        <translation>Bottom</translation>
    </message>
    <message>
        <source>Nachrichten</source>
        <translation>Headlines</translation>
    </message>
    <message>
        <source>Alle anzeigen</source>
        <translation>Show all</translation>
    </message>
    <message>
        <source>Maximal die letzen</source>
        <translation>At most the latest</translation>
    </message>
    <message>
        <source>Nur solche aus den letzten</source>
        <translation>Only those from the last</translation>
    </message>
    <message>
        <source>1 Stunde</source>
        <translation>1 hour</translation>
    </message>
    <message>
        <source>2 Stunden</source>
        <translation>2 hours</translation>
    </message>
    <message>
        <source>6 Stunden</source>
        <translation>6 hours</translation>
    </message>
    <message>
        <source>12 Stunden</source>
        <translation>12 hours</translation>
    </message>
    <message>
        <source>1 Tag</source>
        <translation>1 day</translation>
    </message>
    <message>
        <source>1 Woche</source>
        <translation>1 week</translation>
    </message>
    <message>
        <source>1 Monat</source>
        <translation>1 month</translation>
    </message>
    <message>
        <source>Übernehmen</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>RSS-Feed</source>
        <translation>RSS feed</translation>
    </message>
    <message>
        <source>Podcast</source>
        <translation>Podcast</translation>
    </message>
    <message>
        <source>Atom-Feed</source>
        <translation>Atom feed</translation>
    </message>
    <message>
        <source>RDF-Feed</source>
        <translation>RDF feed</translation>
    </message>
    <message>
        <source>Unbekannt</source>
        <translation>Unknown</translation>
    </message>
    <message>
        <source>Allgemein</source>
        <translation>General</translation>
    </message>
    <message>
        <source>OPML-Katalog zum Import auswählen...</source>
        <translation>Choose an OPML catalog to import...</translation>
    </message>
    <message>
        <source>OPML-Datei speichern</source>
        <translation>Save OPML File</translation>
    </message>
    <message>
        <source>OPML-Katalog (*.opml)</source>
        <translation>OPML catalog (*.opml)</translation>
    </message>
    <message>
        <source>XML-Dateien (*.xml)</source>
        <translation>XML files (*.xml)</translation>
    </message>
    <message>
        <source>Alle Dateien (*)</source>
        <translation>All files (*)</translation>
    </message>
    <message>
        <source>XML-Dateien (*.xml *.opml)</source>
        <translation>XML files (*.xml *.opml)</translation>
    </message>
    <message>
        <source>Hinzufügen...</source>
        <translation>Add...</translation>
    </message>
    <message>
        <source>Anzeigen</source>
        <translation>Show</translation>
    </message>
    <message>
        <source>Verschieben nach</source>
        <translation>Move to</translation>
    </message>
    <message>
        <source>Löschen</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>OPML</source>
        <translation>OPML</translation>
    </message>
    <message>
        <source>Importieren...</source>
        <translation>Import...</translation>
    </message>
    <message>
        <source>Exportieren...</source>
        <translation>Export...</translation>
    </message>
    <message>
        <source>Neue Kategorie</source>
        <translation>New category</translation>
    </message>
    <message>
        <source>Kategorie löschen</source>
        <translation>Delete category</translation>
    </message>
    <message>
        <source>Sie können keine weiteren Feeds hinzufügen! Bitte wenden Sie sich an Ihren Administrator.</source>
        <translation>You cannot add any more feeds! Please contact your administrator.</translation>
    </message>
    <message>
        <source>Bitte wählen Sie zuerst einen einen Feed aus!</source>
        <translation>Please select a feed first!</translation>
    </message>
    <message>
        <source>Feed wirklich löschen?</source>
        <translation>Really delete the feed?</translation>
    </message>
    <message>
        <source>Neue Kategorie anlegen</source>
        <translation>Create a New Category</translation>
    </message>
    <message>
        <source>Kategorie-Name:</source>
        <translation>Category name:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Eine Kategorie mit diesem Namen existiert bereits!</source>
        <translation>A category with this name already exists!</translation>
    </message>
    <message>
        <source>Kategorie inklusive der beinhalteten Feeds wirklich löschen?</source>
        <translation>Really delete the category together with its feeds?</translation>
    </message>
    <message>
        <source>Fehler beim Öffnen/Lesen der OPML-Datei!</source>
        <translation>Error opening or reading the OPML file!</translation>
    </message>
    <message>
        <source>ttl %1 Min.</source>
        <translation>ttl %1 min</translation>
    </message>
    <message>
        <source>nicht um %1 Uhr (GMT)</source>
        <translation>not at %1 o&apos;clock (GMT)</translation>
    </message>
    <message>
        <source>nicht am %1</source>
        <translation>not on %1</translation>
    </message>
    <message>
        <source>stündlich</source>
        <translation>hourly</translation>
    </message>
    <message>
        <source>täglich</source>
        <translation>daily</translation>
    </message>
    <message>
        <source>wöchentlich</source>
        <translation>weekly</translation>
    </message>
    <message>
        <source>monatlich</source>
        <translation>monthly</translation>
    </message>
    <message>
        <source>jährlich</source>
        <translation>yearly</translation>
    </message>
    <message>
        <source>%1-mal %2</source>
        <translation>%1 times %2</translation>
    </message>
    <message>
        <source> ab %1 (GMT)</source>
        <translation> from %1 (GMT)</translation>
    </message>
    <message>
        <source>keine Angaben</source>
        <translation>none given</translation>
    </message>
</context>
<context>
    <name>THttpClient</name>
    <message>
        <source>Protokoll &quot;%1&quot; wird nicht unterstützt.</source>
        <translation>The protocol &quot;%1&quot; is not supported.</translation>
    </message>
</context>
<context>
    <name>TNewFeedForm</name>
    <message>
        <source>Neuen RSS Feed anlegen</source>
        <translation>Add a New RSS Feed</translation>
    </message>
    <message>
        <source>Neuer RSS Feed:</source>
        <translation>New RSS feed:</translation>
    </message>
    <message>
        <source>URI:</source>
        <translation>URI:</translation>
    </message>
    <message>
        <source>Aus Zwischenablage einfügen</source>
        <translation>Paste from the clipboard</translation>
    </message>
    <message>
        <source>Lokale Datei öffnen</source>
        <translation>Open a local file</translation>
    </message>
    <message>
        <source>Titel:</source>
        <translation>Title:</translation>
    </message>
    <message>
        <source>Aus der XML-Datei auslesen</source>
        <translation>Read from the XML file</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Abbruch</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Die Zwischenablage enthält keinen Text!</source>
        <translation>The clipboard holds no text!</translation>
    </message>
    <message>
        <source>Bitte geben Sie zuerst ein URI für den Feed an.</source>
        <translation>Please enter the feed&apos;s URI first.</translation>
    </message>
    <message>
        <source>Ein Feed mit diesem Namen wurde bereits hinzugefügt!</source>
        <translation>A feed with this name has already been added!</translation>
    </message>
    <message>
        <source>Bitte geben Sie einen Titel für den Feed ein!</source>
        <translation>Please enter a title for the feed!</translation>
    </message>
    <message>
        <source>Auf dieser Seite wurde kein Feed gefunden.</source>
        <translation>No feed was found on this page.</translation>
    </message>
    <message>
        <source>Die Adresse ist eine Webseite; ihr Feed wurde eingesetzt.</source>
        <translation>The address is a web page; its feed has been filled in.</translation>
    </message>
    <message>
        <source>Die Adresse ist eine Webseite; ihr Feed „%1“ wurde eingesetzt.</source>
        <translation>The address is a web page; its feed “%1” has been filled in.</translation>
    </message>
    <message>
        <source>Die Adresse ist eine Webseite mit %1 Feeds. Bitte wählen Sie einen aus:</source>
        <translation>The address is a web page with %1 feeds. Please choose one:</translation>
    </message>
</context>
<context>
    <name>TfrmMain</name>
    <message>
        <source>Lade Feeds ...</source>
        <translation>Loading feeds ...</translation>
    </message>
    <message>
        <source>Oberen Ticker vorlaufen lassen...</source>
        <translation>Speed up the upper ticker...</translation>
    </message>
    <message>
        <source>Unteren Ticker vorlaufen lassen...</source>
        <translation>Speed up the lower ticker...</translation>
    </message>
    <message>
        <source>Menü</source>
        <translation>Menu</translation>
    </message>
    <message>
        <source>Beenden</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>Ticker ausblenden</source>
        <translation>Hide ticker</translation>
    </message>
    <message>
        <source>Einstellungen ...</source>
        <translation>Settings ...</translation>
    </message>
    <message>
        <source>Ticker-Position</source>
        <translation>Ticker position</translation>
    </message>
    <message>
        <source>Oben</source>
        <translation>Top</translation>
    </message>
    <message>
        <source>Unten</source>
        <translation>Bottom</translation>
    </message>
    <message>
        <source>Frei</source>
        <translation>Floating</translation>
    </message>
    <message>
        <source>Ticker anhalten</source>
        <translation>Pause ticker</translation>
    </message>
    <message>
        <source>Ticker fixieren (Höhe)</source>
        <translation>Fix ticker (height)</translation>
    </message>
    <message>
        <source>Extras</source>
        <translation>Tools</translation>
    </message>
    <message>
        <source>Alle Feeds neu laden</source>
        <translation>Reload all feeds</translation>
    </message>
    <message>
        <source>Verdeckte Anwendungen neu positionieren</source>
        <translation>Reposition covered applications</translation>
    </message>
    <message>
        <source>Cache-Ordner leeren</source>
        <translation>Empty cache folder</translation>
    </message>
    <message>
        <source>Über...</source>
        <translation>About...</translation>
    </message>
    <message>
        <source>Fehler</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>TfrmMessage</name>
    <message>
        <source>Von</source>
        <translation>From</translation>
    </message>
    <message>
        <source>Vorherige Nachricht</source>
        <translation>Previous item</translation>
    </message>
    <message>
        <source>Nächste Nachricht</source>
        <translation>Next item</translation>
    </message>
    <message>
        <source>Menü</source>
        <translation>Menu</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Kopieren</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Alles</source>
        <translation>All</translation>
    </message>
    <message>
        <source>Titel</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>Datum &amp;&amp; Uhrzeit</source>
        <translation>Date &amp;&amp; time</translation>
    </message>
    <message>
        <source>Nachrichtentext</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Link</source>
        <translation>Link</translation>
    </message>
    <message>
        <source>Speichern unter...</source>
        <translation>Save as...</translation>
    </message>
    <message>
        <source>Fenster andocken</source>
        <translation>Dock window</translation>
    </message>
    <message>
        <source>Immer im Vordergrund</source>
        <translation>Always on top</translation>
    </message>
    <message>
        <source>Speichern als HTML-Datei</source>
        <translation>Save as HTML File</translation>
    </message>
    <message>
        <source>HTML-Dateien (*.htm *.html)</source>
        <translation>HTML files (*.htm *.html)</translation>
    </message>
    <message>
        <source>Alle Dateien (*.*)</source>
        <translation>All files (*.*)</translation>
    </message>
</context>
<context>
    <name>TfrmSettings</name>
    <message>
        <source>Einstellungen</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Ansicht</source>
        <translation>View</translation>
    </message>
    <message>
        <source>Soll die untere Tickerleiste ebenfalls angezeigt werden?</source>
        <translation>Show the lower ticker as well?</translation>
    </message>
    <message>
        <source>Unteres Laufband anzeigen</source>
        <translation>Show lower ticker</translation>
    </message>
    <message>
        <source>Höhe des Tickers fixieren</source>
        <translation>Fix the ticker&apos;s height</translation>
    </message>
    <message>
        <source>Ticker automatisch ausblenden</source>
        <translation>Hide ticker automatically</translation>
    </message>
    <message>
        <source>Menü-Schaltflächen (rechts) neben Ticker anzeigen</source>
        <translation>Show menu buttons (right) beside the ticker</translation>
    </message>
    <message>
        <source>Ticker-Position:</source>
        <translation>Ticker position:</translation>
    </message>
    <message>
        <source>Oben</source>
        <translation>Top</translation>
    </message>
    <message>
        <source>Unten</source>
        <translation>Bottom</translation>
    </message>
    <message>
        <source>Frei</source>
        <translation>Floating</translation>
    </message>
    <message>
        <source>Monitor:</source>
        <translation>Monitor:</translation>
    </message>
    <message>
        <source>Darstellung:</source>
        <translation>Animation:</translation>
    </message>
    <message>
        <source>Scrollen</source>
        <translation>Scroll</translation>
    </message>
    <message>
        <source>Einblenden</source>
        <translation>Fade</translation>
    </message>
    <message>
        <source>Ausrichtung:</source>
        <translation>Alignment:</translation>
    </message>
    <message>
        <source>Links</source>
        <translation>Left</translation>
    </message>
    <message>
        <source>Rechts</source>
        <translation>Right</translation>
    </message>
    <message>
        <source>Zentriert</source>
        <translation>Centered</translation>
    </message>
    <message>
        <source>Benachrichtigung bei aktualisierten Feeds</source>
        <translation>When feeds are updated</translation>
    </message>
    <message>
        <source>Ticker einblenden</source>
        <translation>Show the ticker</translation>
    </message>
    <message>
        <source>Sound abspielen:</source>
        <translation>Play sound:</translation>
    </message>
    <message>
        <source>Standard</source>
        <translation>Default</translation>
    </message>
    <message>
        <source>Benutzerdefiniert...</source>
        <translation>Custom...</translation>
    </message>
    <message>
        <source>Geschwindigkeit</source>
        <translation>Speed</translation>
    </message>
    <message>
        <source>Oberes Laufband:</source>
        <translation>Upper ticker:</translation>
    </message>
    <message>
        <source>langsam</source>
        <translation>slow</translation>
    </message>
    <message>
        <source>schnell</source>
        <translation>fast</translation>
    </message>
    <message>
        <source>Unteres Laufband:</source>
        <translation>Lower ticker:</translation>
    </message>
    <message>
        <source>Programmstart</source>
        <translation>Start-up</translation>
    </message>
    <message>
        <source>Startet den Ticker, sobald Sie sich am Desktop anmelden.</source>
        <translation>Starts the ticker as soon as you log in to the desktop.</translation>
    </message>
    <message>
        <source>Beim Anmelden automatisch starten</source>
        <translation>Start automatically at login</translation>
    </message>
    <message>
        <source>Präsentationsmodus</source>
        <translation>Presentation mode</translation>
    </message>
    <message>
        <source>Aktivieren</source>
        <translation>Enable</translation>
    </message>
    <message>
        <source>Shortcut:</source>
        <translation>Shortcut:</translation>
    </message>
    <message>
        <source>Taskleiste und Desktop-Icons verstecken</source>
        <translation>Hide the taskbar and desktop icons</translation>
    </message>
    <message>
        <source>Aktualisierung:</source>
        <translation>Updates:</translation>
    </message>
    <message>
        <source>nur einmal beim Start des Tickers laden</source>
        <translation>Load only once when the ticker starts</translation>
    </message>
    <message>
        <source>alle</source>
        <translation>Update every</translation>
    </message>
    <message>
        <source>Minuten aktualisieren</source>
        <translation>minutes</translation>
    </message>
    <message>
        <source>Stunden aktualisieren</source>
        <translation>hours</translation>
    </message>
    <message>
        <source>Um eine Überlastung von Feed-Servern zu vermeiden, ist das kürzeste Updateintervall auf 15 Minuten beschränkt. Außerdem werden die Skip-Zeiten der Feeds berücksichtigt!</source>
        <translation>To avoid overloading feed servers, the shortest update interval is limited to 15 minutes. The feeds&apos; skip times are respected as well!</translation>
    </message>
    <message>
        <source>Proxy-Einstellungen:</source>
        <translation>Proxy settings:</translation>
    </message>
    <message>
        <source>Proxy verwenden</source>
        <translation>Use a proxy</translation>
    </message>
    <message>
        <source>Proxy-Host:</source>
        <translation>Proxy host:</translation>
    </message>
    <message>
        <source>Port:</source>
        <translation>Port:</translation>
    </message>
    <message>
        <source>Basic Authentication erforderlich</source>
        <translation>Basic authentication required</translation>
    </message>
    <message>
        <source>Username:</source>
        <translation>User name:</translation>
    </message>
    <message>
        <source>Passwort:</source>
        <translation>Password:</translation>
    </message>
    <message>
        <source>Verbindungsfehler</source>
        <translation>Connection errors</translation>
    </message>
    <message>
        <source>Fehlermeldungen unterbinden</source>
        <translation>Suppress error messages</translation>
    </message>
    <message>
        <source>Version:</source>
        <translation>Version:</translation>
    </message>
    <message>
        <source>Internet:</source>
        <translation>Web:</translation>
    </message>
    <message>
        <source>Info:</source>
        <translation>Info:</translation>
    </message>
    <message>
        <source>Support:</source>
        <translation>Support:</translation>
    </message>
    <message>
        <source>Online nach Updates suchen...</source>
        <translation>Check for updates online...</translation>
    </message>
    <message>
        <source>Cache-Ordner leeren...</source>
        <translation>Empty cache folder...</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Übernehmen</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>Sound-Datei auswählen</source>
        <translation>Choose a Sound File</translation>
    </message>
    <message>
        <source>WAVE-Dateien (*.wav)</source>
        <translation>WAVE files (*.wav)</translation>
    </message>
    <message>
        <source>Allgemein</source>
        <translation>General</translation>
    </message>
    <message>
        <source>Feeds</source>
        <translation>Feeds</translation>
    </message>
    <message>
        <source>Verbindung</source>
        <translation>Connection</translation>
    </message>
    <message>
        <source>Design</source>
        <translation>Design</translation>
    </message>
    <message>
        <source>Hilfe</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Über</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Es ist kein Monitor ausgewählt! Bitte wählen Sie einen Monitor aus.</source>
        <translation>No monitor is selected! Please select a monitor.</translation>
    </message>
    <message>
        <source>„%1“ ist keine gültige Portnummer!</source>
        <translation>“%1” is not a valid port number!</translation>
    </message>
    <message>
        <source>Die Einstellungen konnten nicht gespeichert werden:
%1

Die Änderungen gelten nur, bis der Ticker beendet wird.</source>
        <translation>The settings could not be saved:
%1

The changes last only until the ticker ends.</translation>
    </message>
    <message>
        <source>Das Proxy-Passwort konnte nicht geschützt abgelegt werden und wurde deshalb nicht gespeichert. Es gilt nur, bis der Ticker beendet wird.</source>
        <translation>The proxy password could not be stored securely and was therefore not saved. It lasts only until the ticker ends.</translation>
    </message>
    <message>
        <source>Der Autostart-Eintrag „%1“ konnte nicht geschrieben werden:
%2</source>
        <translation>The autostart entry “%1” could not be written:
%2</translation>
    </message>
    <message>
        <source>Der Autostart-Eintrag „%1“ konnte nicht entfernt werden:
%2</source>
        <translation>The autostart entry “%1” could not be removed:
%2</translation>
    </message>
    <message>
        <source>Sie können die Position FREI nicht in Verbindung mit dem Präsentationsmodus auswählen!</source>
        <translation>You cannot choose the position FLOATING together with presentation mode!</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;body&gt;&lt;h3&gt;Die Hilfe kann nicht angezeigt werden&lt;/h3&gt;&lt;p&gt;Die Hilfeseite ist Teil der Ressourcendatei „Data.rcc“, die neben dem Programm installiert wird. Diese Datei wurde nicht gefunden.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;body&gt;&lt;h3&gt;The help cannot be shown&lt;/h3&gt;&lt;p&gt;The help page is part of the resource file “Data.rcc”, which is installed beside the program. This file was not found.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
</context>
</TS>
