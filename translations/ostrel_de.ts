<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>About</name>
    <message>
        <source>public domain</source>
        <translation>gemeinfrei</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Ostrel %1&lt;/h2&gt;&lt;p&gt;The household&apos;s records at hand, printed as one booklet.&lt;/p&gt;&lt;p&gt;%2&lt;/p&gt;&lt;p&gt;Copyright 2026 the Ostrel developers.&lt;br&gt;Ostrel is free software: you can redistribute it and/or modify it under the terms of the GNU General Public License as published by the Free Software Foundation, either version 3 of the License, or (at your option) any later version (%3). It comes with ABSOLUTELY NO WARRANTY.&lt;/p&gt;&lt;p&gt;Ostrel uses these libraries:&lt;/p&gt;&lt;table cellspacing=&quot;0&quot; cellpadding=&quot;2&quot;&gt;&lt;tr&gt;&lt;th align=&quot;left&quot;&gt;Library&lt;/th&gt;&lt;th align=&quot;left&quot;&gt;Version&lt;/th&gt;&lt;th align=&quot;left&quot;&gt;Licence&lt;/th&gt;&lt;/tr&gt;%4&lt;/table&gt;</source>
        <translation>&lt;h2&gt;Ostrel %1&lt;/h2&gt;&lt;p&gt;Die Unterlagen des Haushalts griffbereit, gedruckt als ein Heft.&lt;/p&gt;&lt;p&gt;%2&lt;/p&gt;&lt;p&gt;Copyright 2026 die Ostrel-Entwickler.&lt;br&gt;Ostrel ist freie Software: Sie können es unter den Bedingungen der GNU General Public License, wie von der Free Software Foundation veröffentlicht, weitergeben und/oder verändern, entweder gemäß Version 3 der Lizenz oder (nach Ihrer Wahl) jeder späteren Version (%3). Es wird OHNE JEDE GEWÄHRLEISTUNG bereitgestellt.&lt;/p&gt;&lt;p&gt;Ostrel verwendet diese Bibliotheken:&lt;/p&gt;&lt;table cellspacing=&quot;0&quot; cellpadding=&quot;2&quot;&gt;&lt;tr&gt;&lt;th align=&quot;left&quot;&gt;Bibliothek&lt;/th&gt;&lt;th align=&quot;left&quot;&gt;Version&lt;/th&gt;&lt;th align=&quot;left&quot;&gt;Lizenz&lt;/th&gt;&lt;/tr&gt;%4&lt;/table&gt;</translation>
    </message>
</context>
<context>
    <name>AboutDialog</name>
    <message>
        <source>About Ostrel</source>
        <translation>Über Ostrel</translation>
    </message>
</context>
<context>
    <name>AddressesScreen</name>
    <message>
        <source>Ostrel - Addresses</source>
        <translation>Ostrel – Adressen</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>E-Mail</translation>
    </message>
    <message>
        <source>Home Phone</source>
        <translation>Telefon privat</translation>
    </message>
    <message>
        <source>Work Phone</source>
        <translation>Telefon dienstlich</translation>
    </message>
    <message>
        <source>Cell Phone</source>
        <translation>Mobiltelefon</translation>
    </message>
    <message>
        <source>Fax</source>
        <translation>Fax</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>Adresse</translation>
    </message>
    <message>
        <source>Other</source>
        <translation>Sonstiges</translation>
    </message>
    <message>
        <source>Include in Book</source>
        <translation>Ins Buch aufnehmen</translation>
    </message>
    <message>
        <source> Un check if you do NOT want this record included in the book </source>
        <translation> Haken entfernen, wenn dieser Eintrag NICHT ins Buch soll </translation>
    </message>
    <message>
        <source>Addresses</source>
        <translation>Adressen</translation>
    </message>
    <message>
        <source> Creates a new blank record </source>
        <translation> Legt einen neuen leeren Eintrag an </translation>
    </message>
    <message>
        <source> Deletes this record </source>
        <translation> Löscht diesen Eintrag </translation>
    </message>
    <message>
        <source> Updates and Saves this Record </source>
        <translation> Übernimmt und speichert diesen Eintrag </translation>
    </message>
    <message>
        <source> Refreshes the data with include in Book addresses </source>
        <translation> Aktualisiert die Liste mit den Adressen für das Buch </translation>
    </message>
    <message>
        <source> Displays relevant information on this module </source>
        <translation> Zeigt Hinweise zu diesem Bereich </translation>
    </message>
    <message>
        <source>Enter all of your names and addresses that you wish to be listed in the Book. If you have Calvaro installed then you can import the addresses direct.</source>
        <translation>Tragen Sie alle Namen und Adressen ein, die im Buch stehen sollen. Ist Calvaro installiert, können Sie die Adressen direkt importieren.</translation>
    </message>
    <message>
        <source>The address book could not be read.

%1</source>
        <translation>Das Adressbuch konnte nicht gelesen werden.

%1</translation>
    </message>
    <message>
        <source>Include</source>
        <translation>Aufnehmen</translation>
    </message>
    <message>
        <source>Exclude</source>
        <translation>Ausschließen</translation>
    </message>
    <message>
        <source> Listing all addresses - click to list only the addresses included in the Book </source>
        <translation> Alle Adressen werden angezeigt – klicken, um nur die Adressen für das Buch anzuzeigen </translation>
    </message>
    <message>
        <source> Listing only the addresses included in the Book - click to list all addresses </source>
        <translation> Nur die Adressen für das Buch werden angezeigt – klicken, um alle Adressen anzuzeigen </translation>
    </message>
</context>
<context>
    <name>AttachmentCleanUp</name>
    <message>
        <source>Clean Up Attachments</source>
        <translation>Anhänge aufräumen</translation>
    </message>
    <message>
        <source>Files no record uses</source>
        <translation>Dateien ohne Eintrag</translation>
    </message>
    <message>
        <source>&amp;Remove Them...</source>
        <translation>&amp;Entfernen...</translation>
    </message>
    <message>
        <source>cannot be read</source>
        <translation>nicht lesbar</translation>
    </message>
    <message>
        <source>%1 · %2</source>
        <translation>%1 · %2</translation>
    </message>
    <message>
        <source>The attachments cannot be read: %1</source>
        <translation>Die Anhänge können nicht gelesen werden: %1</translation>
    </message>
    <message>
        <source>Every file in the book&apos;s folder belongs to a record: there is nothing to clean up.</source>
        <translation>Jede Datei im Ordner des Buchs gehört zu einem Eintrag: Es gibt nichts aufzuräumen.</translation>
    </message>
    <message>
        <source>1 file in the book&apos;s folder belongs to no record any more (%2).</source>
        <translation>1 Datei im Ordner des Buchs gehört zu keinem Eintrag mehr (%2).</translation>
    </message>
    <message>
        <source>%1 files in the book&apos;s folder belong to no record any more (%2).</source>
        <translation>%1 Dateien im Ordner des Buchs gehören zu keinem Eintrag mehr (%2).</translation>
    </message>
    <message>
        <source>They were kept when their records were deleted or the files removed from them.</source>
        <translation>Sie wurden aufbewahrt, als ihre Einträge gelöscht oder die Dateien daraus entfernt wurden.</translation>
    </message>
    <message>
        <source>Remove this file from the book&apos;s folder for good?</source>
        <translation>Diese Datei endgültig aus dem Ordner des Buchs entfernen?</translation>
    </message>
    <message>
        <source>Remove these %1 files from the book&apos;s folder for good?</source>
        <translation>Diese %1 Dateien endgültig aus dem Ordner des Buchs entfernen?</translation>
    </message>
    <message>
        <source>Backups made before keep them.</source>
        <translation>Frühere Sicherungen behalten sie.</translation>
    </message>
    <message>
        <source>Not every file could be removed: %1</source>
        <translation>Nicht jede Datei konnte entfernt werden: %1</translation>
    </message>
</context>
<context>
    <name>AttachmentStrip</name>
    <message>
        <source>Attachments</source>
        <translation>Anhänge</translation>
    </message>
    <message>
        <source>Add a file to this record</source>
        <translation>Diesem Eintrag eine Datei hinzufügen</translation>
    </message>
    <message>
        <source>Open the attachment</source>
        <translation>Den Anhang öffnen</translation>
    </message>
    <message>
        <source>Save a copy of the attachment</source>
        <translation>Eine Kopie des Anhangs speichern</translation>
    </message>
    <message>
        <source>Move the attachment left</source>
        <translation>Den Anhang nach links verschieben</translation>
    </message>
    <message>
        <source>Move the attachment right</source>
        <translation>Den Anhang nach rechts verschieben</translation>
    </message>
    <message>
        <source>Remove the attachment</source>
        <translation>Den Anhang entfernen</translation>
    </message>
    <message>
        <source>

Add it all the same?</source>
        <translation>

Trotzdem hinzufügen?</translation>
    </message>
    <message>
        <source>Pasted picture %1.png</source>
        <translation>Eingefügtes Bild %1.png</translation>
    </message>
    <message>
        <source>&quot;%1&quot; could not be opened.%2</source>
        <translation>„%1“ konnte nicht geöffnet werden.%2</translation>
    </message>
    <message>
        <source>Save a copy</source>
        <translation>Kopie speichern</translation>
    </message>
    <message>
        <source>The copy could not be saved.

%1</source>
        <translation>Die Kopie konnte nicht gespeichert werden.

%1</translation>
    </message>
    <message>
        <source>Remove &quot;%1&quot; from this record?</source>
        <translation>„%1“ aus diesem Eintrag entfernen?</translation>
    </message>
    <message>
        <source>The attachment could not be removed.

%1</source>
        <translation>Der Anhang konnte nicht entfernt werden.

%1</translation>
    </message>
    <message>
        <source>Add attachments</source>
        <translation>Anhänge hinzufügen</translation>
    </message>
    <message>
        <source>The attachments of the deleted record could not be updated.

%1</source>
        <translation>Die Anhänge des gelöschten Eintrags konnten nicht aktualisiert werden.

%1</translation>
    </message>
    <message>
        <source>%1
%2, added %3</source>
        <translation>%1
%2, hinzugefügt %3</translation>
    </message>
    <message>
        <source>Adding attachments</source>
        <translation>Anhänge werden hinzugefügt</translation>
    </message>
    <message>
        <source>Copying the files into the book&apos;s folder</source>
        <translation>Die Dateien werden in den Ordner des Buchs kopiert</translation>
    </message>
    <message>
        <source>The deleted record had an attachment that no other record uses. Remove it from the book&apos;s folder as well?</source>
        <translation>Der gelöschte Eintrag hatte einen Anhang, den kein anderer Eintrag verwendet. Soll er auch aus dem Ordner des Buchs entfernt werden?</translation>
    </message>
    <message>
        <source>The deleted record had %1 attachments that no other record uses. Remove them from the book&apos;s folder as well?</source>
        <translation>Der gelöschte Eintrag hatte %1 Anhänge, die kein anderer Eintrag verwendet. Sollen sie auch aus dem Ordner des Buchs entfernt werden?</translation>
    </message>
    <message>
        <source>Files kept are listed by Tools ▸ Clean Up Attachments.</source>
        <translation>Aufbewahrte Dateien zeigt Extras ▸ Anhänge aufräumen.</translation>
    </message>
    <message>
        <source>Question?</source>
        <translation>Frage</translation>
    </message>
    <message>
        <source>&amp;Add...</source>
        <translation>Hinzu&amp;fügen...</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>&amp;Öffnen</translation>
    </message>
    <message>
        <source>&amp;Save a copy...</source>
        <translation>Kopie &amp;speichern...</translation>
    </message>
    <message>
        <source>Re&amp;move</source>
        <translation>Entfe&amp;rnen</translation>
    </message>
</context>
<context>
    <name>AutoFields</name>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Phone</source>
        <translation>Telefon</translation>
    </message>
    <message>
        <source>Membership Number</source>
        <translation>Mitgliedsnummer</translation>
    </message>
    <message>
        <source>Expiration Date</source>
        <translation>Ablaufdatum</translation>
    </message>
    <message>
        <source>Drivers Licence #</source>
        <translation>Führerschein-Nr.</translation>
    </message>
    <message>
        <source>Year</source>
        <translation>Jahr</translation>
    </message>
    <message>
        <source>Make</source>
        <translation>Marke</translation>
    </message>
    <message>
        <source>Model</source>
        <translation>Modell</translation>
    </message>
    <message>
        <source>Vehicle ID #</source>
        <translation>Fahrgestell-Nr.</translation>
    </message>
    <message>
        <source>Plate #</source>
        <translation>Kennzeichen</translation>
    </message>
    <message>
        <source>Warranty Expiry Date</source>
        <translation>Garantie bis</translation>
    </message>
    <message>
        <source>Brand</source>
        <translation>Marke</translation>
    </message>
    <message>
        <source>Where purchased</source>
        <translation>Gekauft bei</translation>
    </message>
    <message>
        <source>Date Purchased</source>
        <translation>Kaufdatum</translation>
    </message>
    <message>
        <source>Year Make Model</source>
        <translation>Jahr, Marke, Modell</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Serviced By</source>
        <translation>Gewartet von</translation>
    </message>
    <message>
        <source>Oil Type</source>
        <translation>Ölsorte</translation>
    </message>
    <message>
        <source>Dealer</source>
        <translation>Händler</translation>
    </message>
    <message>
        <source>Service Manager</source>
        <translation>Serviceleiter</translation>
    </message>
    <message>
        <source>Type of Repair</source>
        <translation>Art der Reparatur</translation>
    </message>
    <message>
        <source>Warranty Date</source>
        <translation>Garantie bis</translation>
    </message>
    <message>
        <source>Automobile #%1</source>
        <translation>Fahrzeug Nr. %1</translation>
    </message>
    <message>
        <source>Tyres #%1</source>
        <translation>Reifen Nr. %1</translation>
    </message>
    <message>
        <source>Oil #%1</source>
        <translation>Öl Nr. %1</translation>
    </message>
    <message>
        <source>Repairer</source>
        <translation>Werkstatt</translation>
    </message>
    <message>
        <source>Repairs</source>
        <translation>Reparaturen</translation>
    </message>
    <message>
        <source>Repair #%1</source>
        <translation>Reparatur Nr. %1</translation>
    </message>
</context>
<context>
    <name>AutoScreen</name>
    <message>
        <source>Ostrel - Auto</source>
        <translation>Ostrel – Auto</translation>
    </message>
    <message>
        <source>Scroll across</source>
        <translation>Waagerecht blättern</translation>
    </message>
    <message>
        <source>Scroll down</source>
        <translation>Senkrecht blättern</translation>
    </message>
    <message>
        <source>Info notes</source>
        <translation>Info-Notizen</translation>
    </message>
    <message>
        <source>Use this section to record all information pertaining to your Automobile including Repairs, Oil changes, Tires and Repairs. Scroll down to locate. The information recorded here will appear in the Ostrel Booklet.</source>
        <translation>Hier halten Sie alles zu Ihren Fahrzeugen fest: Reparaturen, Ölwechsel und Reifen. Blättern Sie nach unten, um alles zu sehen. Die Angaben erscheinen im Ostrel-Heft.</translation>
    </message>
    <message>
        <source>The records database could not be read, so the Auto screen cannot be opened.

%1

%2</source>
        <translation>Die Datenbank konnte nicht gelesen werden, daher lässt sich die Ansicht Auto nicht öffnen.

%1

%2</translation>
    </message>
    <message>
        <source>The Auto record could not be saved.

%1</source>
        <translation>Der Auto-Eintrag konnte nicht gespeichert werden.

%1</translation>
    </message>
    <message>
        <source>The Auto record could not be saved.</source>
        <translation>Der Auto-Eintrag konnte nicht gespeichert werden.</translation>
    </message>
</context>
<context>
    <name>Backup</name>
    <message>
        <source>the archive could not be written</source>
        <translation>das Archiv konnte nicht geschrieben werden</translation>
    </message>
    <message>
        <source>%1 could not be read: %2</source>
        <translation>%1 konnte nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>Writing the archive</source>
        <translation>Das Archiv wird geschrieben</translation>
    </message>
    <message>
        <source>%1 cannot be written: %2</source>
        <translation>%1 kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>Writing the databases</source>
        <translation>Die Datenbanken werden geschrieben</translation>
    </message>
    <message>
        <source>The book could not be written: %1</source>
        <translation>Das Buch konnte nicht geschrieben werden: %1</translation>
    </message>
    <message>
        <source>There is no records database to back up.</source>
        <translation>Es gibt keine Datenbank, die gesichert werden könnte.</translation>
    </message>
    <message>
        <source>Checking the files</source>
        <translation>Die Dateien werden geprüft</translation>
    </message>
    <message>
        <source>%1 could not be read.</source>
        <translation>%1 konnte nicht gelesen werden.</translation>
    </message>
    <message>
        <source>The key for the archive could not be made (not enough memory?).</source>
        <translation>Der Schlüssel für das Archiv konnte nicht erzeugt werden (zu wenig Speicher?).</translation>
    </message>
    <message>
        <source>The book is encrypted and not open; nothing was written.</source>
        <translation>Das Buch ist verschlüsselt und nicht geöffnet; nichts wurde geschrieben.</translation>
    </message>
    <message>
        <source>The program folder cannot be written: %1</source>
        <translation>Der Programmordner ist nicht beschreibbar: %1</translation>
    </message>
    <message>
        <source>Copying the databases</source>
        <translation>Die Datenbanken werden kopiert</translation>
    </message>
    <message>
        <source>The database could not be copied: %1</source>
        <translation>Die Datenbank konnte nicht kopiert werden: %1</translation>
    </message>
    <message>
        <source>Nothing was done.</source>
        <translation>Es wurde nichts getan.</translation>
    </message>
    <message>
        <source>%1 is damaged (%2).</source>
        <translation>%1 ist beschädigt (%2).</translation>
    </message>
    <message>
        <source>%1 could not be read (not enough memory?).</source>
        <translation>%1 konnte nicht gelesen werden (zu wenig Speicher?).</translation>
    </message>
    <message>
        <source>%1 is not a database.</source>
        <translation>%1 ist keine Datenbank.</translation>
    </message>
    <message>
        <source>The disk is full</source>
        <translation>Der Datenträger ist voll</translation>
    </message>
    <message>
        <source>The disk quota is used up</source>
        <translation>Das Speicherkontingent ist aufgebraucht</translation>
    </message>
    <message>
        <source>The disk is read-only</source>
        <translation>Der Datenträger ist schreibgeschützt</translation>
    </message>
    <message>
        <source>Permission denied</source>
        <translation>Zugriff verweigert</translation>
    </message>
    <message>
        <source>The disk could not be read or written (input/output error)</source>
        <translation>Der Datenträger konnte nicht gelesen oder beschrieben werden (Ein-/Ausgabefehler)</translation>
    </message>
    <message>
        <source>The file lies on another disk</source>
        <translation>Die Datei liegt auf einem anderen Datenträger</translation>
    </message>
    <message>
        <source>%1 cannot be read: %2</source>
        <translation>%1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>The backup %1 is encrypted.
Passphrase:</source>
        <translation>Die Sicherung %1 ist verschlüsselt.
Passphrase:</translation>
    </message>
    <message>
        <source>No passphrase was given for the encrypted backup %1.</source>
        <translation>Für die verschlüsselte Sicherung %1 wurde keine Passphrase angegeben.</translation>
    </message>
    <message>
        <source>%1 is not an Ostrel backup, or it is damaged: %2</source>
        <translation>%1 ist keine Ostrel-Sicherung oder ist beschädigt: %2</translation>
    </message>
    <message>
        <source>The passphrase is wrong. Please try again.</source>
        <translation>Die Passphrase ist falsch. Bitte versuchen Sie es noch einmal.</translation>
    </message>
    <message>
        <source>The passphrase is wrong for the encrypted backup %1.</source>
        <translation>Die Passphrase für die verschlüsselte Sicherung %1 ist falsch.</translation>
    </message>
    <message>
        <source>%1 could not be written.</source>
        <translation>%1 konnte nicht geschrieben werden.</translation>
    </message>
    <message>
        <source>%1 is not an Ostrel backup, or it is damaged</source>
        <translation>%1 ist keine Ostrel-Sicherung oder ist beschädigt</translation>
    </message>
    <message>
        <source>%1 unpacks to more than %2, far more than this book; it was not restored.</source>
        <translation>%1 entpackt sich zu mehr als %2, weit mehr als dieses Buch; es wurde nicht wiederhergestellt.</translation>
    </message>
    <message>
        <source>Reading the archive</source>
        <translation>Das Archiv wird gelesen</translation>
    </message>
    <message>
        <source>%1: the member &quot;%2&quot; points outside the program folder.</source>
        <translation>%1: Der Eintrag „%2“ zeigt aus dem Programmordner hinaus.</translation>
    </message>
    <message>
        <source>%1: the member &quot;%2&quot; is not a plain file.</source>
        <translation>%1: Der Eintrag „%2“ ist keine gewöhnliche Datei.</translation>
    </message>
    <message>
        <source>%1: the member &quot;%2&quot; is there twice.</source>
        <translation>%1: Der Eintrag „%2“ ist doppelt vorhanden.</translation>
    </message>
    <message>
        <source>%1: the member &quot;%2&quot; is no file an Ostrel backup holds.</source>
        <translation>%1: Der Eintrag „%2“ ist keine Datei, die eine Ostrel-Sicherung enthält.</translation>
    </message>
    <message>
        <source>%1: its manifest is larger than 1 MiB.</source>
        <translation>%1: Sein Verzeichnis ist größer als 1 MiB.</translation>
    </message>
    <message>
        <source>The disk is full: %1 is free on %2, and &quot;%3&quot; needs %4.</source>
        <translation>Der Datenträger ist voll: Auf %2 sind %1 frei, „%3“ braucht %4.</translation>
    </message>
    <message>
        <source>The restore could not be prepared: %1.</source>
        <translation>Die Wiederherstellung konnte nicht vorbereitet werden: %1.</translation>
    </message>
    <message>
        <source>%1: it holds no manifest.</source>
        <translation>%1: Es enthält kein Verzeichnis.</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; is not in its manifest.</source>
        <translation>%1: „%2“ steht nicht in seinem Verzeichnis.</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; has been changed since the backup was made.</source>
        <translation>%1: „%2“ wurde seit der Sicherung geändert.</translation>
    </message>
    <message>
        <source>%1: the attachment &quot;%2&quot; does not hold what its name says.</source>
        <translation>%1: Der Anhang „%2“ enthält nicht, was sein Name sagt.</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; is missing.</source>
        <translation>%1: „%2“ fehlt.</translation>
    </message>
    <message>
        <source>%1: it holds no records database.</source>
        <translation>%1: Es enthält keine Datenbank mit Einträgen.</translation>
    </message>
    <message>
        <source>%1: the picture &quot;%2&quot; is not one its settings name.</source>
        <translation>%1: Das Bild „%2“ ist keines, das seine Einstellungen nennen.</translation>
    </message>
    <message>
        <source>%1: its %2 is encrypted with another passphrase.</source>
        <translation>%1: %2 darin ist mit einer anderen Passphrase verschlüsselt.</translation>
    </message>
    <message>
        <source>%1 was made by a newer Ostrel (database version %2); this program reads up to version %3.</source>
        <translation>%1 wurde von einem neueren Ostrel erstellt (Datenbankversion %2); dieses Programm liest bis Version %3.</translation>
    </message>
    <message>
        <source>Backup made %1 by Ostrel %2 (database version %3).</source>
        <translation>Sicherung vom %1, erstellt von Ostrel %2 (Datenbankversion %3).</translation>
    </message>
    <message>
        <source>It holds: %1.</source>
        <translation>Sie enthält: %1.</translation>
    </message>
    <message>
        <source>The archive is encrypted: the book comes back encrypted, with the passphrase it had when the backup was made.</source>
        <translation>Das Archiv ist verschlüsselt: Das Buch kehrt verschlüsselt zurück, mit der Passphrase, die es bei der Sicherung hatte.</translation>
    </message>
    <message>
        <source>Preparing the files</source>
        <translation>Die Dateien werden vorbereitet</translation>
    </message>
    <message>
        <source>The restore could not be prepared: %1</source>
        <translation>Die Wiederherstellung konnte nicht vorbereitet werden: %1</translation>
    </message>
    <message>
        <source>The folder %1 cannot be made.</source>
        <translation>Der Ordner %1 kann nicht angelegt werden.</translation>
    </message>
    <message>
        <source>The restore could not be prepared: %1: %2</source>
        <translation>Die Wiederherstellung konnte nicht vorbereitet werden: %1: %2</translation>
    </message>
    <message>
        <source>The disk is full: %1 is free on %2, and %3 needs %4.</source>
        <translation>Der Datenträger ist voll: Auf %2 sind %1 frei, %3 braucht %4.</translation>
    </message>
    <message>
        <source>The restore could not be started: %1</source>
        <translation>Die Wiederherstellung konnte nicht gestartet werden: %1</translation>
    </message>
    <message>
        <source>The restore was stopped.</source>
        <translation>Die Wiederherstellung wurde abgebrochen.</translation>
    </message>
    <message>
        <source>Putting the files in place</source>
        <translation>Die Dateien werden an ihren Platz gelegt</translation>
    </message>
    <message>
        <source>%1

The files already moved were put back; nothing was changed.</source>
        <translation>%1

Die schon verschobenen Dateien wurden zurückgelegt; nichts wurde geändert.</translation>
    </message>
    <message>
        <source>%1

The restore will be finished or undone at the next start.</source>
        <translation>%1

Die Wiederherstellung wird beim nächsten Start abgeschlossen oder rückgängig gemacht.</translation>
    </message>
    <message>
        <source>%1 could not be moved to %2: %3</source>
        <translation>%1 konnte nicht nach %2 verschoben werden: %3</translation>
    </message>
    <message>
        <source>A restore of the book was cut short, and its record cannot be read; nothing was changed. The files it set aside end in &quot;.before-restore-&quot; followed by a date.</source>
        <translation>Eine Wiederherstellung des Buchs wurde abgebrochen, und ihr Protokoll ist unlesbar; nichts wurde geändert. Die beiseitegelegten Dateien enden auf „.before-restore-“ mit einem Datum.</translation>
    </message>
    <message>
        <source>A restore of the book was cut short. It has now been finished: the book is the one from the backup.%1</source>
        <translation>Eine Wiederherstellung des Buchs wurde abgebrochen. Sie ist jetzt abgeschlossen: Das Buch ist das aus der Sicherung.%1</translation>
    </message>
    <message>
        <source>

The files it replaced were kept as:
</source>
        <translation>

Die ersetzten Dateien wurden aufbewahrt als:
</translation>
    </message>
    <message>
        <source>A restore of the book was cut short before its files were complete. It has been undone: the book is as it was before the restore.</source>
        <translation>Eine Wiederherstellung des Buchs wurde abgebrochen, bevor ihre Dateien vollständig waren. Sie wurde rückgängig gemacht: Das Buch ist wie vor der Wiederherstellung.</translation>
    </message>
    <message>
        <source>A restore of the book was cut short and could neither be finished nor undone. The record of it is kept in %1.</source>
        <translation>Eine Wiederherstellung des Buchs wurde abgebrochen und konnte weder abgeschlossen noch rückgängig gemacht werden. Das Protokoll dazu liegt in %1.</translation>
    </message>
</context>
<context>
    <name>BookMove</name>
    <message>
        <source>the copy of %1 differs from it</source>
        <translation>die Kopie von %1 weicht davon ab</translation>
    </message>
    <message>
        <source>%1 cannot be made</source>
        <translation>%1 kann nicht angelegt werden</translation>
    </message>
    <message>
        <source>Ostrel is running on it</source>
        <translation>Ostrel läuft darauf</translation>
    </message>
</context>
<context>
    <name>BookPassphrase</name>
    <message>
        <source>The book %1 is encrypted.
Passphrase:</source>
        <translation>Das Buch %1 ist verschlüsselt.
Passphrase:</translation>
    </message>
    <message>
        <source>

The file is kept as it is; nothing was changed.</source>
        <translation>

Die Datei bleibt, wie sie ist; nichts wurde geändert.</translation>
    </message>
    <message>
        <source>The passphrase is wrong. Please try again.</source>
        <translation>Die Passphrase ist falsch. Bitte versuchen Sie es noch einmal.</translation>
    </message>
    <message>
        <source>The passphrase is wrong. Ostrel ends; nothing was changed.</source>
        <translation>Die Passphrase ist falsch. Ostrel wird beendet; nichts wurde geändert.</translation>
    </message>
    <message>
        <source>The passphrase was wrong %1 times. Ostrel ends; nothing was changed.</source>
        <translation>Die Passphrase war %1-mal falsch. Ostrel wird beendet; nichts wurde geändert.</translation>
    </message>
</context>
<context>
    <name>Booklet</name>
    <message>
        <source>Cover Page</source>
        <translation>Titelseite</translation>
    </message>
    <message>
        <source>Dates by Month</source>
        <translation>Monatstermine</translation>
    </message>
    <message>
        <source>Addresses</source>
        <translation>Adressen</translation>
    </message>
    <message>
        <source>Bank Cards</source>
        <translation>Bankkarten</translation>
    </message>
    <message>
        <source>Insurance</source>
        <translation>Versicherungen</translation>
    </message>
    <message>
        <source>Services</source>
        <translation>Dienste</translation>
    </message>
    <message>
        <source>Family</source>
        <translation>Familie</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>Auto</translation>
    </message>
    <message>
        <source>Warranties</source>
        <translation>Garantien</translation>
    </message>
    <message>
        <source>Restaurant</source>
        <translation>Restaurants</translation>
    </message>
    <message>
        <source>Other</source>
        <translation>Sonstiges</translation>
    </message>
    <message>
        <source>Calendar</source>
        <translation>Kalender</translation>
    </message>
    <message>
        <source>Emergency</source>
        <translation>Notfall</translation>
    </message>
    <message>
        <source>Index</source>
        <translation>Register</translation>
    </message>
    <message>
        <source>(record %1)</source>
        <translation>(Eintrag %1)</translation>
    </message>
    <message>
        <source>Attachments</source>
        <translation>Anhänge</translation>
    </message>
    <message>
        <source>Ostrel 2006 - household records organiser. All rights reserved.</source>
        <translation>Ostrel 2006 – Ordner für die Unterlagen des Haushalts. Alle Rechte vorbehalten.</translation>
    </message>
    <message>
        <source>Keep this booklet in a safe place, and bring it up to date now and then.</source>
        <translation>Bewahren Sie dieses Heft an einem sicheren Ort auf und bringen Sie es ab und zu auf den neuesten Stand.</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; could not be written.</source>
        <translation>Die Datei „%1“ konnte nicht geschrieben werden.</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; could not be written. %2</source>
        <translation>Die Datei „%1“ konnte nicht geschrieben werden. %2</translation>
    </message>
    <message>
        <source>Ostrel Booklet</source>
        <translation>Ostrel-Heft</translation>
    </message>
    <message>
        <source>Topic</source>
        <translation>Thema</translation>
    </message>
    <message>
        <source>Page</source>
        <translation>Seite</translation>
    </message>
    <message>
        <source>The records database &quot;%1&quot; cannot be opened. %2</source>
        <translation>Die Datenbank „%1“ lässt sich nicht öffnen. %2</translation>
    </message>
    <message>
        <source>Recording the booklet&apos;s sections</source>
        <translation>Die Abschnitte des Hefts werden aufgezeichnet</translation>
    </message>
    <message>
        <source>The booklet could not be made: %1</source>
        <translation>Das Heft konnte nicht erstellt werden: %1</translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot; does not exist.</source>
        <translation>Der Ordner „%1“ ist nicht vorhanden.</translation>
    </message>
    <message>
        <source>The document could not be made.</source>
        <translation>Das Dokument konnte nicht erstellt werden.</translation>
    </message>
    <message>
        <source>The print was cancelled.</source>
        <translation>Der Druck wurde abgebrochen.</translation>
    </message>
    <message>
        <source>Ostrel Auto Information</source>
        <translation>Ostrel – Angaben zum Auto</translation>
    </message>
    <message>
        <source>Service</source>
        <translation>Dienst</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>TYRES</source>
        <translation>REIFEN</translation>
    </message>
    <message>
        <source>TIRES</source>
        <translation>REIFEN</translation>
    </message>
    <message>
        <source>Year</source>
        <translation>Jahr</translation>
    </message>
    <message>
        <source>Make</source>
        <translation>Marke</translation>
    </message>
    <message>
        <source>Model</source>
        <translation>Modell</translation>
    </message>
    <message>
        <source>Vehicle Identification Number</source>
        <translation>Fahrgestellnummer</translation>
    </message>
    <message>
        <source>Vehicle Plate Number</source>
        <translation>Kennzeichen</translation>
    </message>
    <message>
        <source>Warranty Expiry Date</source>
        <translation>Garantie bis</translation>
    </message>
    <message>
        <source>Brand</source>
        <translation>Marke</translation>
    </message>
    <message>
        <source>Where Purchased</source>
        <translation>Gekauft bei</translation>
    </message>
    <message>
        <source>Phone</source>
        <translation>Telefon</translation>
    </message>
    <message>
        <source>Date Purchased</source>
        <translation>Kaufdatum</translation>
    </message>
    <message>
        <source>YEAR/MAKE/MODEL</source>
        <translation>JAHR/MARKE/MODELL</translation>
    </message>
    <message>
        <source>OIL CHANGE DATE</source>
        <translation>ÖLWECHSEL AM</translation>
    </message>
    <message>
        <source>SERVICED BY</source>
        <translation>GEWARTET VON</translation>
    </message>
    <message>
        <source>OIL TYPE</source>
        <translation>ÖLSORTE</translation>
    </message>
    <message>
        <source>Type of Repair</source>
        <translation>Art der Reparatur</translation>
    </message>
    <message>
        <source>Date of Repair</source>
        <translation>Reparaturdatum</translation>
    </message>
    <message>
        <source>Serviced By</source>
        <translation>Gewartet von</translation>
    </message>
    <message>
        <source>Membership Number</source>
        <translation>Mitgliedsnummer</translation>
    </message>
    <message>
        <source>Membership Expiry Date</source>
        <translation>Mitgliedschaft bis</translation>
    </message>
    <message>
        <source>Drivers Licence Number</source>
        <translation>Führerscheinnummer</translation>
    </message>
    <message>
        <source>MOTOR VEHICLES</source>
        <translation>KRAFTFAHRZEUGE</translation>
    </message>
    <message>
        <source>AUTOMOBILE #%1</source>
        <translation>FAHRZEUG NR. %1</translation>
    </message>
    <message>
        <source>%1 #%2</source>
        <translation>%1 Nr. %2</translation>
    </message>
    <message>
        <source>REPAIR SHOP</source>
        <translation>WERKSTATT</translation>
    </message>
    <message>
        <source>DEALER</source>
        <translation>HÄNDLER</translation>
    </message>
    <message>
        <source>PHONE</source>
        <translation>TELEFON</translation>
    </message>
    <message>
        <source>SERVICE MANAGER</source>
        <translation>SERVICELEITER</translation>
    </message>
    <message>
        <source>OIL CHANGES</source>
        <translation>ÖLWECHSEL</translation>
    </message>
    <message>
        <source>VEHICLE #%1</source>
        <translation>FAHRZEUG NR. %1</translation>
    </message>
    <message>
        <source>REPAIRS</source>
        <translation>REPARATUREN</translation>
    </message>
    <message>
        <source>REPAIRS #%1</source>
        <translation>REPARATUR NR. %1</translation>
    </message>
    <message>
        <source>Ostrel Booklet - printed %1</source>
        <translation>Ostrel-Heft – gedruckt am %1</translation>
    </message>
    <message>
        <source>Ostrel - Addresses</source>
        <translation>Ostrel – Adressen</translation>
    </message>
    <message>
        <source>Email: </source>
        <translation>E-Mail: </translation>
    </message>
    <message>
        <source>Fax: </source>
        <translation>Fax: </translation>
    </message>
    <message>
        <source>Phone (H): </source>
        <translation>Telefon (privat): </translation>
    </message>
    <message>
        <source>Phone (W): </source>
        <translation>Telefon (dienstl.): </translation>
    </message>
    <message>
        <source>Phone (C): </source>
        <translation>Telefon (mobil): </translation>
    </message>
    <message>
        <source>Address: </source>
        <translation>Adresse: </translation>
    </message>
    <message>
        <source>Restaurants</source>
        <translation>Restaurants</translation>
    </message>
    <message>
        <source>Ostrel - Restaurants</source>
        <translation>Ostrel – Restaurants</translation>
    </message>
    <message>
        <source>Phone: </source>
        <translation>Telefon: </translation>
    </message>
    <message>
        <source>Ostrel - Insurance</source>
        <translation>Ostrel – Versicherungen</translation>
    </message>
    <message>
        <source>Insurance Type: </source>
        <translation>Versicherungsart: </translation>
    </message>
    <message>
        <source>Insurance Company: </source>
        <translation>Gesellschaft: </translation>
    </message>
    <message>
        <source>Insurance Agent: </source>
        <translation>Vertreter: </translation>
    </message>
    <message>
        <source>Insurance Address: </source>
        <translation>Adresse: </translation>
    </message>
    <message>
        <source>Policy Number: </source>
        <translation>Policennummer: </translation>
    </message>
    <message>
        <source>Policy Dates: </source>
        <translation>Laufzeit: </translation>
    </message>
    <message>
        <source>Customer Service: </source>
        <translation>Kundendienst: </translation>
    </message>
    <message>
        <source>Ostrel - Warranties</source>
        <translation>Ostrel – Garantien</translation>
    </message>
    <message>
        <source>Model: </source>
        <translation>Modell: </translation>
    </message>
    <message>
        <source>Date Purchased: </source>
        <translation>Kaufdatum: </translation>
    </message>
    <message>
        <source>Warranty Expiry Date: </source>
        <translation>Garantie bis: </translation>
    </message>
    <message>
        <source>Telephone: </source>
        <translation>Telefon: </translation>
    </message>
    <message>
        <source>EMERGENCY</source>
        <translation>NOTFALL</translation>
    </message>
    <message>
        <source>Ostrel - EMERGENCY</source>
        <translation>Ostrel – NOTFALL</translation>
    </message>
    <message>
        <source>Name: </source>
        <translation>Name: </translation>
    </message>
    <message>
        <source>Specialty: </source>
        <translation>Fachgebiet: </translation>
    </message>
    <message>
        <source>Bankcards</source>
        <translation>Bankkarten</translation>
    </message>
    <message>
        <source>Ostrel - Bank Cards</source>
        <translation>Ostrel – Bankkarten</translation>
    </message>
    <message>
        <source>Card Number: </source>
        <translation>Kartennummer: </translation>
    </message>
    <message>
        <source>Expiry Date: </source>
        <translation>Ablaufdatum: </translation>
    </message>
    <message>
        <source>Contact: </source>
        <translation>Kontakt: </translation>
    </message>
    <message>
        <source>Ostrel - Family</source>
        <translation>Ostrel – Familie</translation>
    </message>
    <message>
        <source>Date of Birth: </source>
        <translation>Geburtsdatum: </translation>
    </message>
    <message>
        <source>Social Security Number: </source>
        <translation>Sozialversicherungsnr.: </translation>
    </message>
    <message>
        <source>Blood Type: </source>
        <translation>Blutgruppe: </translation>
    </message>
    <message>
        <source>Drivers Licence: </source>
        <translation>Führerschein: </translation>
    </message>
    <message>
        <source>Allergies: </source>
        <translation>Allergien: </translation>
    </message>
    <message>
        <source>Medication: </source>
        <translation>Medikamente: </translation>
    </message>
    <message>
        <source>Immunization: </source>
        <translation>Impfungen: </translation>
    </message>
    <message>
        <source>Ostrel - Other</source>
        <translation>Ostrel – Sonstiges</translation>
    </message>
    <message>
        <source>Other/Notes: </source>
        <translation>Sonstiges/Notizen: </translation>
    </message>
    <message>
        <source>Ostrel Services</source>
        <translation>Ostrel – Dienste</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Occasion</source>
        <translation>Anlass</translation>
    </message>
    <message>
        <source>The dates could not be read, so the month cannot be printed.

%1</source>
        <translation>Die Termine konnten nicht gelesen werden, daher lässt sich der Monat nicht drucken.

%1</translation>
    </message>
    <message>
        <source>No Records Applicable for this Report</source>
        <translation>Keine Einträge für diesen Bericht</translation>
    </message>
    <message>
        <source>Dates by Month for the month of </source>
        <translation>Termine nach Monat für den Monat </translation>
    </message>
    <message>
        <source>NUMBER OF RECORDS LISTED:</source>
        <translation>ANZAHL AUFGEFÜHRTER EINTRÄGE:</translation>
    </message>
    <message>
        <source>IN CASE OF EMERGENCY</source>
        <translation>IM NOTFALL</translation>
    </message>
    <message>
        <source>No emergency contact in the book</source>
        <translation>Kein Notfallkontakt im Buch</translation>
    </message>
    <message>
        <source>Please call:</source>
        <translation>Bitte anrufen:</translation>
    </message>
    <message>
        <source>Medical</source>
        <translation>Medizinisches</translation>
    </message>
    <message>
        <source>Nothing recorded</source>
        <translation>Nichts eingetragen</translation>
    </message>
    <message>
        <source>There is nothing to put on a card yet: fill in Emergency (whom to call) and Family (the medical lines).</source>
        <translation>Es gibt noch nichts für eine Karte: Füllen Sie Notfall (wen man anruft) und Familie (die medizinischen Angaben) aus.</translation>
    </message>
    <message>
        <source>The records could not be read, so the cards cannot be printed.

%1</source>
        <translation>Die Einträge konnten nicht gelesen werden, daher lassen sich die Karten nicht drucken.

%1</translation>
    </message>
    <message>
        <source>Valid as of </source>
        <translation>Stand: </translation>
    </message>
</context>
<context>
    <name>CalculatorWindow</name>
    <message>
        <source>Calculator and Metric Converter</source>
        <translation>Rechner und Einheitenumrechner</translation>
    </message>
    <message>
        <source> Change the picture </source>
        <translation> Bild ändern </translation>
    </message>
    <message>
        <source>Change the picture</source>
        <translation>Bild ändern</translation>
    </message>
    <message>
        <source> Change Page Colour </source>
        <translation> Seitenfarbe ändern </translation>
    </message>
    <message>
        <source>Change Page Colour</source>
        <translation>Seitenfarbe ändern</translation>
    </message>
    <message>
        <source>Calculator</source>
        <translation>Rechner</translation>
    </message>
    <message>
        <source>Readout</source>
        <translation>Anzeige</translation>
    </message>
    <message>
        <source>Metric Conversion</source>
        <translation>Umrechnung</translation>
    </message>
    <message>
        <source>Con&amp;vert</source>
        <translation>&amp;Rechnen</translation>
    </message>
    <message>
        <source>From</source>
        <translation>Von</translation>
    </message>
    <message>
        <source>To</source>
        <translation>Nach</translation>
    </message>
    <message>
        <source> Convert What ?</source>
        <translation> Wert:</translation>
    </message>
    <message>
        <source>Result </source>
        <translation>Ergebnis </translation>
    </message>
    <message>
        <source>Click here to choose a picture</source>
        <translation>Hier klicken, um ein Bild zu wählen</translation>
    </message>
    <message>
        <source>Divide</source>
        <translation>Teilen</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Addieren</translation>
    </message>
    <message>
        <source>Multiply</source>
        <translation>Multiplizieren</translation>
    </message>
    <message>
        <source>Minus</source>
        <translation>Subtrahieren</translation>
    </message>
    <message>
        <source>Equals</source>
        <translation>Ergebnis</translation>
    </message>
</context>
<context>
    <name>CalendarWindow</name>
    <message>
        <source>Calendar</source>
        <translation>Kalender</translation>
    </message>
    <message>
        <source>Year</source>
        <translation>Jahr</translation>
    </message>
    <message>
        <source>Month</source>
        <translation>Monat</translation>
    </message>
    <message>
        <source>Enter Date eg 01/01/2002</source>
        <translation>Datum eingeben, z. B. 01.01.2002</translation>
    </message>
    <message>
        <source>&amp;Find</source>
        <translation>&amp;Suchen</translation>
    </message>
    <message>
        <source> Find Date </source>
        <translation> Datum suchen </translation>
    </message>
    <message>
        <source>&amp;Today</source>
        <translation>&amp;Heute</translation>
    </message>
    <message>
        <source> Go to Todays Date </source>
        <translation> Zum heutigen Datum </translation>
    </message>
    <message>
        <source>Year list</source>
        <translation>Jahresliste</translation>
    </message>
    <message>
        <source>Month list</source>
        <translation>Monatsliste</translation>
    </message>
    <message>
        <source> Change Page Colour </source>
        <translation> Seitenfarbe ändern </translation>
    </message>
    <message>
        <source>Change Page Colour</source>
        <translation>Seitenfarbe ändern</translation>
    </message>
    <message>
        <source>&amp;Web Page</source>
        <translation>&amp;Webseite</translation>
    </message>
    <message>
        <source> Dispays this Months calendar on your web browser </source>
        <translation> Zeigt den Kalender dieses Monats im Webbrowser </translation>
    </message>
    <message>
        <source>Dispays this Months calendar on your web browser</source>
        <translation>Zeigt den Kalender dieses Monats im Webbrowser</translation>
    </message>
    <message>
        <source> Change this month&apos;s picture </source>
        <translation> Bild dieses Monats ändern </translation>
    </message>
    <message>
        <source>Change this month&apos;s picture</source>
        <translation>Bild dieses Monats ändern</translation>
    </message>
    <message>
        <source>Click here to choose a picture</source>
        <translation>Hier klicken, um ein Bild zu wählen</translation>
    </message>
    <message>
        <source>Calendar Picture Selection</source>
        <translation>Kalenderbild wählen</translation>
    </message>
    <message>
        <source>The calendar page could not be written to %1:
%2</source>
        <translation>Die Kalenderseite konnte nicht nach %1 geschrieben werden:
%2</translation>
    </message>
</context>
<context>
    <name>CategoryScreen</name>
    <message>
        <source>%1 records</source>
        <translation>Einträge: %1</translation>
    </message>
    <message>
        <source>Record selectors</source>
        <translation>Eintragsauswahl</translation>
    </message>
    <message>
        <source>&lt;Previous - Next&gt;</source>
        <translation>&lt;Zurück – Weiter&gt;</translation>
    </message>
    <message>
        <source> Deletes this record </source>
        <translation> Löscht diesen Eintrag </translation>
    </message>
    <message>
        <source> Updates and Saves this Record </source>
        <translation> Übernimmt und speichert diesen Eintrag </translation>
    </message>
    <message>
        <source> Creates a new blank record </source>
        <translation> Legt einen neuen leeren Eintrag an </translation>
    </message>
    <message>
        <source> Import the entire list of preset Services </source>
        <translation> Die ganze Liste der vorgegebenen Dienste importieren </translation>
    </message>
    <message>
        <source>Info notes</source>
        <translation>Info-Notizen</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>The records database could not be read, so the %1 screen cannot be opened.

%2

%3</source>
        <translation>Die Datenbank konnte nicht gelesen werden, daher lässt sich die Ansicht %1 nicht öffnen.

%2

%3</translation>
    </message>
    <message>
        <source>The preset services could not be added to the services directory; nothing was changed.

%1

%2</source>
        <translation>Die vorgegebenen Dienste konnten nicht ins Dienstverzeichnis übernommen werden; nichts wurde geändert.

%1

%2</translation>
    </message>
    <message>
        <source>The changes to this record could not be saved.</source>
        <translation>Die Änderungen an diesem Eintrag konnten nicht gespeichert werden.</translation>
    </message>
</context>
<context>
    <name>CellDelegates</name>
    <message>
        <source>Date</source>
        <translation>Datum</translation>
    </message>
</context>
<context>
    <name>ChangesWindow</name>
    <message>
        <source>Changes Since the Last Booklet</source>
        <translation>Änderungen seit dem letzten Heft</translation>
    </message>
    <message>
        <source>Changes</source>
        <translation>Änderungen</translation>
    </message>
    <message>
        <source>Category and record</source>
        <translation>Bereich und Eintrag</translation>
    </message>
    <message>
        <source>What</source>
        <translation>Was</translation>
    </message>
    <message>
        <source>When</source>
        <translation>Wann</translation>
    </message>
    <message>
        <source>Since the booklet made on %1:</source>
        <translation>Seit dem Heft vom %1:</translation>
    </message>
    <message>
        <source>No booklet has been made yet: every change known is listed.</source>
        <translation>Es wurde noch kein Heft erstellt: Alle bekannten Änderungen sind aufgeführt.</translation>
    </message>
    <message>
        <source>The changes could not be read: %1</source>
        <translation>Die Änderungen konnten nicht gelesen werden: %1</translation>
    </message>
    <message>
        <source> nothing has changed.</source>
        <translation> Nichts hat sich geändert.</translation>
    </message>
    <message>
        <source>(no name)</source>
        <translation>(ohne Namen)</translation>
    </message>
    <message>
        <source>Deleted</source>
        <translation>Gelöscht</translation>
    </message>
</context>
<context>
    <name>ClockFace</name>
    <message>
        <source>Clock</source>
        <translation>Uhr</translation>
    </message>
</context>
<context>
    <name>ComingUpWindow</name>
    <message>
        <source>Coming Up</source>
        <translation>Demnächst fällig</translation>
    </message>
    <message>
        <source>&amp;Show what runs out in the next</source>
        <translation>&amp;Zeigen, was abläuft in den nächsten</translation>
    </message>
    <message>
        <source> days</source>
        <translation> Tage</translation>
    </message>
    <message>
        <source>Show what runs out in the next</source>
        <translation>Zeigen, was abläuft in den nächsten</translation>
    </message>
    <message>
        <source>and what has run out already.</source>
        <translation>und was schon abgelaufen ist.</translation>
    </message>
    <message>
        <source>What runs out</source>
        <translation>Was abläuft</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>When</source>
        <translation>Wann</translation>
    </message>
    <message>
        <source>Category</source>
        <translation>Bereich</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Field</source>
        <translation>Feld</translation>
    </message>
    <message>
        <source>What</source>
        <translation>Was</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>&amp;Öffnen</translation>
    </message>
    <message>
        <source>Add to &amp;Dates by Month</source>
        <translation>Zu &amp;Termine nach Monat hinzufügen</translation>
    </message>
    <message>
        <source>today</source>
        <translation>heute</translation>
    </message>
    <message>
        <source>tomorrow</source>
        <translation>morgen</translation>
    </message>
    <message>
        <source>yesterday</source>
        <translation>gestern</translation>
    </message>
    <message>
        <source>in %1 days</source>
        <translation>in %1 Tagen</translation>
    </message>
    <message>
        <source>%1 days ago</source>
        <translation>vor %1 Tagen</translation>
    </message>
    <message>
        <source>The book could not be read: %1</source>
        <translation>Das Buch konnte nicht gelesen werden: %1</translation>
    </message>
    <message>
        <source>cannot be read</source>
        <translation>nicht lesbar</translation>
    </message>
    <message>
        <source>The date typed here cannot be read: correct it on the record&apos;s screen.</source>
        <translation>Das hier eingetragene Datum ist unlesbar: Korrigieren Sie es in der Ansicht des Eintrags.</translation>
    </message>
    <message>
        <source>Nothing runs out in the next %1 days, and nothing has run out.</source>
        <translation>In den nächsten %1 Tagen läuft nichts ab, und nichts ist abgelaufen.</translation>
    </message>
    <message>
        <source>. Enter opens the chosen record.</source>
        <translation>. Die Eingabetaste öffnet den gewählten Eintrag.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; was added to Dates by Month on %2.</source>
        <translation>„%1“ wurde am %2 in Termine nach Monat eingetragen.</translation>
    </message>
    <message>
        <source>Dates by Month already holds &quot;%1&quot; for %2 on %3.</source>
        <translation>Termine nach Monat enthält „%1“ für %2 am %3 bereits.</translation>
    </message>
    <message>
        <source>The reminder could not be added to Dates by Month.

%1</source>
        <translation>Die Erinnerung konnte nicht in Termine nach Monat eingetragen werden.

%1</translation>
    </message>
</context>
<context>
    <name>Database</name>
    <message>
        <source>The database file %1 does not exist.</source>
        <translation>Die Datenbankdatei %1 ist nicht vorhanden.</translation>
    </message>
</context>
<context>
    <name>DatesByMonthScreen</name>
    <message>
        <source>Dates by Month</source>
        <translation>Termine nach Monat</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Occasion</source>
        <translation>Anlass</translation>
    </message>
    <message>
        <source>Dates of the month</source>
        <translation>Termine des Monats</translation>
    </message>
    <message>
        <source> Creates a new blank record </source>
        <translation> Legt einen neuen leeren Eintrag an </translation>
    </message>
    <message>
        <source> Deletes this record </source>
        <translation> Löscht diesen Eintrag </translation>
    </message>
    <message>
        <source> Updates and Saves this Record </source>
        <translation> Übernimmt und speichert diesen Eintrag </translation>
    </message>
    <message>
        <source> Displays relevant information on this module </source>
        <translation> Zeigt Hinweise zu diesem Bereich </translation>
    </message>
    <message>
        <source> Prints this Jotter </source>
        <translation> Druckt diesen Notizblock </translation>
    </message>
    <message>
        <source>Previous month</source>
        <translation>Voriger Monat</translation>
    </message>
    <message>
        <source>Next month</source>
        <translation>Nächster Monat</translation>
    </message>
    <message>
        <source>Enter any date and occasion here that you would like printed in your book. You can also import dates from Calvaro or your contacts folder if they are installed and in use on your system. This section will allow you to view on a monthly basis all of the birthdays etc for each month.</source>
        <translation>Tragen Sie hier Termine und Anlässe ein, die in Ihrem Buch stehen sollen. Sie können Termine auch aus Calvaro oder Ihrem Kontakteordner importieren, wenn diese auf Ihrem System eingerichtet sind. Hier sehen Sie Monat für Monat alle Geburtstage und andere Termine.</translation>
    </message>
    <message>
        <source>Dates</source>
        <translation>Termine</translation>
    </message>
    <message>
        <source>The dates could not be read.

%1</source>
        <translation>Die Termine konnten nicht gelesen werden.

%1</translation>
    </message>
</context>
<context>
    <name>DavClient</name>
    <message>
        <source>the user name or password was not accepted</source>
        <translation>Benutzername oder Passwort wurden nicht angenommen</translation>
    </message>
    <message>
        <source>the server does not allow this</source>
        <translation>der Server erlaubt das nicht</translation>
    </message>
    <message>
        <source>nothing is there</source>
        <translation>dort ist nichts</translation>
    </message>
    <message>
        <source>the server does not offer this there</source>
        <translation>der Server bietet das dort nicht an</translation>
    </message>
    <message>
        <source>the server found a conflict</source>
        <translation>der Server hat einen Konflikt festgestellt</translation>
    </message>
    <message>
        <source>it was changed on the server meanwhile</source>
        <translation>es wurde inzwischen auf dem Server geändert</translation>
    </message>
    <message>
        <source>the server finds it too large</source>
        <translation>dem Server ist es zu groß</translation>
    </message>
    <message>
        <source>the server refused its contents</source>
        <translation>der Server hat den Inhalt abgelehnt</translation>
    </message>
    <message>
        <source>the server has no room left</source>
        <translation>der Server hat keinen Platz mehr</translation>
    </message>
    <message>
        <source>the server failed</source>
        <translation>der Server hat einen Fehler</translation>
    </message>
    <message>
        <source>The server answered %1.</source>
        <translation>Der Server antwortete %1.</translation>
    </message>
    <message>
        <source>The server answered %1: %2.</source>
        <translation>Der Server antwortete %1: %2.</translation>
    </message>
    <message>
        <source>The network library could not be started.</source>
        <translation>Die Netzwerkbibliothek konnte nicht gestartet werden.</translation>
    </message>
    <message>
        <source>%1 is plain http: the password is sent only over https (or to this machine).</source>
        <translation>%1 ist unverschlüsseltes http: Das Passwort wird nur über https (oder an diesen Rechner) gesendet.</translation>
    </message>
    <message>
        <source>The server %1 cannot be reached: %2</source>
        <translation>Der Server %1 ist nicht erreichbar: %2</translation>
    </message>
    <message>
        <source>The certificate of %1 could not be verified: %2</source>
        <translation>Das Zertifikat von %1 konnte nicht bestätigt werden: %2</translation>
    </message>
    <message>
        <source>The server %1 closed the connection without answering.</source>
        <translation>Der Server %1 hat die Verbindung ohne Antwort geschlossen.</translation>
    </message>
    <message>
        <source>The connection to %1 broke off before the server had answered: %2</source>
        <translation>Die Verbindung zu %1 brach ab, bevor der Server geantwortet hatte: %2</translation>
    </message>
    <message>
        <source>The exchange with %1 failed: %2</source>
        <translation>Der Austausch mit %1 ist fehlgeschlagen: %2</translation>
    </message>
</context>
<context>
    <name>DavDiscovery</name>
    <message>
        <source>The server address &quot;%1&quot; is not a web address.</source>
        <translation>Die Serveradresse „%1“ ist keine Webadresse.</translation>
    </message>
    <message>
        <source>The server does not tell who the user is (no principal).</source>
        <translation>Der Server nennt den Benutzer nicht (kein Principal).</translation>
    </message>
    <message>
        <source>No address books or calendars were found at %1. %2</source>
        <translation>Bei %1 wurden keine Adressbücher oder Kalender gefunden. %2</translation>
    </message>
    <message>
        <source>The server keeps no address books or calendars for this user.</source>
        <translation>Der Server führt für diesen Benutzer keine Adressbücher oder Kalender.</translation>
    </message>
    <message>
        <source>The %1 could not be made: %2</source>
        <translation>%1 konnte nicht angelegt werden: %2</translation>
    </message>
    <message>
        <source>address book</source>
        <translation>Adressbuch</translation>
    </message>
</context>
<context>
    <name>DavXml</name>
    <message>
        <source>The answer is not a WebDAV multistatus.</source>
        <translation>Die Antwort ist kein WebDAV-Multistatus.</translation>
    </message>
    <message>
        <source>The answer could not be read: %1 (line %2).</source>
        <translation>Die Antwort konnte nicht gelesen werden: %1 (Zeile %2).</translation>
    </message>
</context>
<context>
    <name>DbHelpers</name>
    <message>
        <source>Error in %1: %2
%3</source>
        <translation>Fehler in %1: %2
%3</translation>
    </message>
    <message>
        <source>

For more details, refer to the file: </source>
        <translation>

Einzelheiten stehen in der Datei: </translation>
    </message>
</context>
<context>
    <name>EmailWindow</name>
    <message>
        <source>Email</source>
        <translation>E-Mail</translation>
    </message>
    <message>
        <source>SMTP server</source>
        <translation>SMTP-Server</translation>
    </message>
    <message>
        <source>Email from</source>
        <translation>E-Mail von</translation>
    </message>
    <message>
        <source>Email to</source>
        <translation>E-Mail an</translation>
    </message>
    <message>
        <source>Subject</source>
        <translation>Betreff</translation>
    </message>
    <message>
        <source>Choose a file to attach</source>
        <translation>Eine Datei zum Anhängen wählen</translation>
    </message>
    <message>
        <source>Attach</source>
        <translation>Anhängen</translation>
    </message>
    <message>
        <source> Message text </source>
        <translation> Nachricht </translation>
    </message>
    <message>
        <source>Message text</source>
        <translation>Nachricht</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>&amp;Send</source>
        <translation>&amp;Senden</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Senden</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Cancel sending</source>
        <translation>Senden abbrechen</translation>
    </message>
    <message>
        <source>Transmitting...Please Wait</source>
        <translation>Wird gesendet … bitte warten</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>Bereit</translation>
    </message>
    <message>
        <source>Error: </source>
        <translation>Fehler: </translation>
    </message>
    <message>
        <source>no Subject</source>
        <translation>kein Betreff</translation>
    </message>
    <message>
        <source>no Email to</source>
        <translation>kein Empfänger</translation>
    </message>
    <message>
        <source>Email to is not an e-mail address</source>
        <translation>Empfänger ist keine E-Mail-Adresse</translation>
    </message>
    <message>
        <source>no Email from</source>
        <translation>kein Absender</translation>
    </message>
    <message>
        <source>Email from is not an e-mail address</source>
        <translation>Absender ist keine E-Mail-Adresse</translation>
    </message>
    <message>
        <source>no SMTP server</source>
        <translation>kein SMTP-Server</translation>
    </message>
    <message>
        <source>SMTP server is not a server name</source>
        <translation>SMTP-Server ist kein Servername</translation>
    </message>
    <message>
        <source>Failed to save the picture to the file: &apos;</source>
        <translation>Das Bild konnte nicht in die Datei gespeichert werden: &apos;</translation>
    </message>
    <message>
        <source>Password of %1 at %2:</source>
        <translation>Passwort von %1 bei %2:</translation>
    </message>
    <message>
        <source>Not sent: no password was given.</source>
        <translation>Nicht gesendet: Es wurde kein Passwort angegeben.</translation>
    </message>
    <message>
        <source>Message sent.<byte value="xd"/>
</source>
        <translation>Nachricht gesendet.<byte value="xd"/>
</translation>
    </message>
    <message>
        <source>The password could not be remembered: </source>
        <translation>Das Passwort konnte nicht gespeichert werden: </translation>
    </message>
    <message>
        <source>Sending cancelled: the message was not sent.</source>
        <translation>Senden abgebrochen: Die Nachricht wurde nicht gesendet.</translation>
    </message>
    <message>
        <source>The message was not sent.</source>
        <translation>Die Nachricht wurde nicht gesendet.</translation>
    </message>
    <message>
        <source>Mail Error</source>
        <translation>E-Mail-Fehler</translation>
    </message>
</context>
<context>
    <name>EmergencyPage</name>
    <message>
        <source>The book is not open.</source>
        <translation>Das Buch ist nicht geöffnet.</translation>
    </message>
    <message>
        <source>Emergency contacts: who they are</source>
        <translation>Notfallkontakte: wer sie sind</translation>
    </message>
    <message>
        <source>Emergency contacts: name</source>
        <translation>Notfallkontakte: Name</translation>
    </message>
    <message>
        <source>Emergency contacts: specialty</source>
        <translation>Notfallkontakte: Fachgebiet</translation>
    </message>
    <message>
        <source>Emergency contacts: phone</source>
        <translation>Notfallkontakte: Telefon</translation>
    </message>
    <message>
        <source>Family: date of birth</source>
        <translation>Familie: Geburtsdatum</translation>
    </message>
    <message>
        <source>Family: blood type</source>
        <translation>Familie: Blutgruppe</translation>
    </message>
    <message>
        <source>Family: allergies</source>
        <translation>Familie: Allergien</translation>
    </message>
    <message>
        <source>Family: medication</source>
        <translation>Familie: Medikamente</translation>
    </message>
    <message>
        <source>Family: immunizations</source>
        <translation>Familie: Impfungen</translation>
    </message>
    <message>
        <source>Family: social security number</source>
        <translation>Familie: Sozialversicherungsnummer</translation>
    </message>
    <message>
        <source>Insurance: type</source>
        <translation>Versicherungen: Art</translation>
    </message>
    <message>
        <source>Insurance: company</source>
        <translation>Versicherungen: Gesellschaft</translation>
    </message>
    <message>
        <source>Insurance: policy number</source>
        <translation>Versicherungen: Policennummer</translation>
    </message>
    <message>
        <source>Insurance: phone</source>
        <translation>Versicherungen: Telefon</translation>
    </message>
    <message>
        <source>Insurance: claims line</source>
        <translation>Versicherungen: Schadenmeldung</translation>
    </message>
    <message>
        <source>Bank cards: bank</source>
        <translation>Bankkarten: Bank</translation>
    </message>
    <message>
        <source>Bank cards: number to stop the card</source>
        <translation>Bankkarten: Sperrnummer</translation>
    </message>
    <message>
        <source>Bank cards: card number</source>
        <translation>Bankkarten: Kartennummer</translation>
    </message>
    <message>
        <source>Utilities: emergency numbers</source>
        <translation>Versorger: Notrufnummern</translation>
    </message>
    <message>
        <source>Vehicles: plates</source>
        <translation>Fahrzeuge: Kennzeichen</translation>
    </message>
    <message>
        <source>Vehicles: breakdown membership</source>
        <translation>Fahrzeuge: Pannenhilfe-Mitgliedschaft</translation>
    </message>
    <message>
        <source>Emergency contacts</source>
        <translation>Notfallkontakte</translation>
    </message>
    <message>
        <source>Doctor: </source>
        <translation>Arzt: </translation>
    </message>
    <message>
        <source>Medical</source>
        <translation>Medizinisches</translation>
    </message>
    <message>
        <source>Insurance</source>
        <translation>Versicherungen</translation>
    </message>
    <message>
        <source>Bank cards: to stop a card</source>
        <translation>Bankkarten: zum Sperren einer Karte</translation>
    </message>
    <message>
        <source>Utilities</source>
        <translation>Versorger</translation>
    </message>
    <message>
        <source>Phone: </source>
        <translation>Telefon: </translation>
    </message>
    <message>
        <source>Vehicles</source>
        <translation>Fahrzeuge</translation>
    </message>
    <message>
        <source>Plate: </source>
        <translation>Kennzeichen: </translation>
    </message>
    <message>
        <source>Breakdown: </source>
        <translation>Pannenhilfe: </translation>
    </message>
    <message>
        <source>IN AN EMERGENCY</source>
        <translation>IM NOTFALL</translation>
    </message>
    <message>
        <source>Printed %1</source>
        <translation>Gedruckt am %1</translation>
    </message>
    <message>
        <source>The records could not be read, so the emergency page cannot be printed.

%1</source>
        <translation>Die Einträge konnten nicht gelesen werden, daher lässt sich die Notfallseite nicht drucken.

%1</translation>
    </message>
    <message>
        <source>The book holds nothing for this page yet: fill in Emergency, Family, Insurance, Bankcards, Quick Reference and Auto.</source>
        <translation>Das Buch enthält noch nichts für diese Seite: Füllen Sie Notfall, Familie, Versicherungen, Bankkarten, Schnellübersicht und Auto aus.</translation>
    </message>
    <message>
        <source>Did not fit on this page (see the booklet): </source>
        <translation>Passte nicht auf diese Seite (siehe Heft): </translation>
    </message>
    <message>
        <source>; and 99999 more</source>
        <translation>; und 99999 weitere</translation>
    </message>
    <message>
        <source>; and %1 more</source>
        <translation>; und %1 weitere</translation>
    </message>
</context>
<context>
    <name>Expiry</name>
    <message>
        <source>card expires</source>
        <translation>Karte läuft ab</translation>
    </message>
    <message>
        <source>warranty ends</source>
        <translation>Garantie endet</translation>
    </message>
    <message>
        <source>policy ends</source>
        <translation>Police endet</translation>
    </message>
    <message>
        <source>membership expires</source>
        <translation>Mitgliedschaft läuft ab</translation>
    </message>
    <message>
        <source>vehicle warranty ends</source>
        <translation>Fahrzeuggarantie endet</translation>
    </message>
    <message>
        <source>tyre warranty ends</source>
        <translation>Reifengarantie endet</translation>
    </message>
    <message>
        <source>repair warranty ends</source>
        <translation>Reparaturgarantie endet</translation>
    </message>
    <message>
        <source>oil change due</source>
        <translation>Ölwechsel fällig</translation>
    </message>
    <message>
        <source>1 thing runs out</source>
        <translation>1 Ablauf</translation>
    </message>
    <message>
        <source>%1 things run out</source>
        <translation>%1 Abläufe</translation>
    </message>
    <message>
        <source> by tomorrow</source>
        <translation> bis morgen</translation>
    </message>
    <message>
        <source> in the next %1 days</source>
        <translation> in den nächsten %1 Tagen</translation>
    </message>
    <message>
        <source>1 has run out</source>
        <translation>1 ist abgelaufen</translation>
    </message>
    <message>
        <source>%1 have run out</source>
        <translation>%1 sind abgelaufen</translation>
    </message>
    <message>
        <source>1 date cannot be read</source>
        <translation>1 Datum ist unlesbar</translation>
    </message>
    <message>
        <source>%1 dates cannot be read</source>
        <translation>%1 Daten sind unlesbar</translation>
    </message>
    <message>
        <source>: click here to see them</source>
        <translation>: hier klicken, um sie zu sehen</translation>
    </message>
    <message>
        <source> (the date &quot;%1&quot; cannot be read)</source>
        <translation> (das Datum „%1“ ist unlesbar)</translation>
    </message>
    <message>
        <source>and %1 more: see Tools &gt; Coming Up</source>
        <translation>und %1 weitere: siehe Extras &gt; Demnächst fällig</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a date that can be put in Dates by Month.</source>
        <translation>„%1“ ist kein Datum, das in Termine nach Monat eingetragen werden kann.</translation>
    </message>
</context>
<context>
    <name>FieldBinding</name>
    <message>
        <source>%1 holds at most %2 characters, and &quot;%3&quot; has %4.

%1 keeps its old value.</source>
        <translation>%1 fasst höchstens %2 Zeichen, „%3“ hat %4.

%1 behält den alten Wert.</translation>
    </message>
    <message>
        <source>%1

%2

Close the screen anyway and lose these changes?</source>
        <translation>%1

%2

Die Ansicht trotzdem schließen und diese Änderungen verwerfen?</translation>
    </message>
</context>
<context>
    <name>FieldEditors</name>
    <message>
        <source>The text is %1 characters long, but this field holds at most %2 characters.

Nothing was inserted. Shorten the text and insert it again.</source>
        <translation>Der Text ist %1 Zeichen lang, dieses Feld fasst aber höchstens %2 Zeichen.

Es wurde nichts eingefügt. Kürzen Sie den Text und fügen Sie ihn erneut ein.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; in %2 is not a date. Type the date as %3.

%2 keeps its old value.</source>
        <translation>„%1“ in %2 ist kein Datum. Geben Sie das Datum als %3 ein.

%2 behält den alten Wert.</translation>
    </message>
</context>
<context>
    <name>FileCommands</name>
    <message>
        <source>%1 already exists.

Do you want to replace it?</source>
        <translation>%1 ist bereits vorhanden.

Soll die Datei ersetzt werden?</translation>
    </message>
    <message>
        <source>&amp;Find</source>
        <translation>&amp;Suchen</translation>
    </message>
    <message>
        <source>&amp;Import...</source>
        <translation>&amp;Importieren...</translation>
    </message>
    <message>
        <source>&amp;Export...</source>
        <translation>E&amp;xportieren...</translation>
    </message>
    <message>
        <source>&amp;Back Up...</source>
        <translation>Si&amp;chern...</translation>
    </message>
    <message>
        <source>&amp;Restore...</source>
        <translation>&amp;Wiederherstellen...</translation>
    </message>
    <message>
        <source>Backup Re&amp;minders...</source>
        <translation>Sicherungs&amp;erinnerungen...</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Importieren</translation>
    </message>
    <message>
        <source>The record could not be shown: it may have been deleted since the search.</source>
        <translation>Der Eintrag kann nicht angezeigt werden: Er wurde seit der Suche vielleicht gelöscht.</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Exportieren</translation>
    </message>
    <message>
        <source>Addresses as vCard (.vcf)</source>
        <translation>Adressen als vCard (.vcf)</translation>
    </message>
    <message>
        <source>%1 as CSV (.csv)</source>
        <translation>%1 als CSV (.csv)</translation>
    </message>
    <message>
        <source>Dates and expiries as iCalendar (.ics)</source>
        <translation>Termine und Ablaufdaten als iCalendar (.ics)</translation>
    </message>
    <message>
        <source>&amp;Only the addresses marked for the book</source>
        <translation>&amp;Nur die für das Buch markierten Adressen</translation>
    </message>
    <message>
        <source>For &amp;spreadsheets (accents shown right, no formulas run)</source>
        <translation>Für &amp;Tabellenkalkulationen (Umlaute richtig, keine Formeln ausgeführt)</translation>
    </message>
    <message>
        <source>&amp;What to export:</source>
        <translation>&amp;Was exportieren:</translation>
    </message>
    <message>
        <source>Export (the file is not encrypted)</source>
        <translation>Exportieren (die Datei wird nicht verschlüsselt)</translation>
    </message>
    <message>
        <source>vCard files (*.vcf)</source>
        <translation>vCard-Dateien (*.vcf)</translation>
    </message>
    <message>
        <source>CSV files (*.csv)</source>
        <translation>CSV-Dateien (*.csv)</translation>
    </message>
    <message>
        <source>Nothing was exported.

%1</source>
        <translation>Es wurde nichts exportiert.

%1</translation>
    </message>
    <message>
        <source>address was</source>
        <translation>Adresse wurde</translation>
    </message>
    <message>
        <source>addresses were</source>
        <translation>Adressen wurden</translation>
    </message>
    <message>
        <source>record was</source>
        <translation>Eintrag wurde</translation>
    </message>
    <message>
        <source>records were</source>
        <translation>Einträge wurden</translation>
    </message>
    <message>
        <source>

The book is encrypted, but this file is not encrypted: anyone who can read it sees these records.</source>
        <translation>

Das Buch ist verschlüsselt, diese Datei aber nicht: Wer sie lesen kann, sieht diese Einträge.</translation>
    </message>
    <message>
        <source>iCalendar files (*.ics)</source>
        <translation>iCalendar-Dateien (*.ics)</translation>
    </message>
    <message>
        <source>%1 birthdays and anniversaries and %2 dates that run out were written to %3.</source>
        <translation>%1 Geburts- und Jahrestage und %2 Ablaufdaten wurden nach %3 geschrieben.</translation>
    </message>
    <message>
        <source>

%1 dates that run out cannot be read and were left out: Tools &gt; Coming Up shows them.</source>
        <translation>

%1 Ablaufdaten sind unlesbar und wurden ausgelassen: Extras &gt; Demnächst fällig zeigt sie.</translation>
    </message>
    <message>
        <source>Back Up</source>
        <translation>Sichern</translation>
    </message>
    <message>
        <source>Ostrel backups (*.tar.gz)</source>
        <translation>Ostrel-Sicherungen (*.tar.gz)</translation>
    </message>
    <message>
        <source>The backup could not be made; nothing was changed.

%1</source>
        <translation>Die Sicherung konnte nicht erstellt werden; nichts wurde geändert.

%1</translation>
    </message>
    <message>
        <source>The book was backed up to %1.%2</source>
        <translation>Das Buch wurde nach %1 gesichert.%2</translation>
    </message>
    <message>
        <source>

The archive is encrypted: restoring it asks the book&apos;s present passphrase.</source>
        <translation>

Das Archiv ist verschlüsselt: Beim Wiederherstellen wird die jetzige Passphrase des Buchs abgefragt.</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Wiederherstellen</translation>
    </message>
    <message>
        <source>Ostrel backups (*.tar.gz *.tgz *.tar *.zip)</source>
        <translation>Ostrel-Sicherungen (*.tar.gz *.tgz *.tar *.zip)</translation>
    </message>
    <message>
        <source>%1

Nothing was changed.</source>
        <translation>%1

Nichts wurde geändert.</translation>
    </message>
    <message>
        <source>%1

Do you want to restore it? The files it replaces are kept beside it under dated names.</source>
        <translation>%1

Soll sie wiederhergestellt werden? Die ersetzten Dateien bleiben daneben unter Namen mit Datum erhalten.</translation>
    </message>
    <message>
        <source>Close the open record screen first; nothing was changed.</source>
        <translation>Schließen Sie zuerst die offene Ansicht; nichts wurde geändert.</translation>
    </message>
    <message>
        <source>The restore stopped: %1</source>
        <translation>Die Wiederherstellung wurde abgebrochen: %1</translation>
    </message>
    <message>
        <source>The backup was restored.%1</source>
        <translation>Die Sicherung wurde wiederhergestellt.%1</translation>
    </message>
    <message>
        <source>

The files it replaced were kept as:
</source>
        <translation>

Die ersetzten Dateien wurden aufbewahrt als:
</translation>
    </message>
    <message>
        <source>File Backup Reminders</source>
        <translation>Sicherungserinnerungen</translation>
    </message>
    <message>
        <source> days</source>
        <translation> Tage</translation>
    </message>
    <message>
        <source>&amp;Never remind me</source>
        <translation>&amp;Nie erinnern</translation>
    </message>
    <message>
        <source>&amp;Remind me to back up the book every</source>
        <translation>An das Sichern des Buchs &amp;erinnern alle</translation>
    </message>
    <message>
        <source>Last backup: %1</source>
        <translation>Letzte Sicherung: %1</translation>
    </message>
    <message>
        <source>No backup has been made yet.</source>
        <translation>Es wurde noch keine Sicherung erstellt.</translation>
    </message>
    <message>
        <source>The setting could not be saved: the settings file cannot be written.</source>
        <translation>Die Einstellung konnte nicht gespeichert werden: Die Einstellungsdatei ist nicht beschreibbar.</translation>
    </message>
    <message>
        <source>  The last backup is %1 days old: click here to back up the book now</source>
        <translation>  Die letzte Sicherung ist %1 Tage alt: Hier klicken, um das Buch jetzt zu sichern</translation>
    </message>
    <message>
        <source>  The book has never been backed up: click here to back it up now</source>
        <translation>  Das Buch wurde noch nie gesichert: Hier klicken, um es jetzt zu sichern</translation>
    </message>
    <message>
        <source>Contacts and calendars (*.vcf *.vcard *.csv *.ics *.ical);;vCard files (*.vcf *.vcard);;CSV files (*.csv);;iCalendar files (*.ics *.ical);;All files (*)</source>
        <translation>Kontakte und Kalender (*.vcf *.vcard *.csv *.ics *.ical);;vCard-Dateien (*.vcf *.vcard);;CSV-Dateien (*.csv);;iCalendar-Dateien (*.ics *.ical);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>With the &amp;attachments, as files in a folder beside it</source>
        <translation>Mit den &amp;Anhängen, als Dateien in einem Ordner daneben</translation>
    </message>
    <message>
        <source>

The attachments were not all written: %1</source>
        <translation>

Nicht alle Anhänge wurden geschrieben: %1</translation>
    </message>
    <message>
        <source>

None of these records has an attachment.</source>
        <translation>

Keiner dieser Einträge hat einen Anhang.</translation>
    </message>
    <message>
        <source>

%1 attached %2 written to %3.</source>
        <translation>

%1 angehängte %2 nach %3 geschrieben.</translation>
    </message>
    <message>
        <source>file was</source>
        <translation>Datei wurde</translation>
    </message>
    <message>
        <source>files were</source>
        <translation>Dateien wurden</translation>
    </message>
    <message>
        <source>%1 %2 written to %3.%4%5</source>
        <translation>%1 %2 nach %3 geschrieben.%4%5</translation>
    </message>
</context>
<context>
    <name>FilteredRecordSet</name>
    <message>
        <source>The database is not open.</source>
        <translation>Die Datenbank ist nicht geöffnet.</translation>
    </message>
</context>
<context>
    <name>FindWindow</name>
    <message>
        <source>Find</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>&amp;Find records holding these words (in any order):</source>
        <translation>Einträge &amp;suchen, die diese Wörter enthalten (in beliebiger Reihenfolge):</translation>
    </message>
    <message>
        <source>Records found</source>
        <translation>Gefundene Einträge</translation>
    </message>
    <message>
        <source>Category</source>
        <translation>Bereich</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Field</source>
        <translation>Feld</translation>
    </message>
    <message>
        <source>Found in</source>
        <translation>Gefunden in</translation>
    </message>
    <message>
        <source>Type a word to find.</source>
        <translation>Geben Sie ein Suchwort ein.</translation>
    </message>
    <message>
        <source>Searching…</source>
        <translation>Suche läuft …</translation>
    </message>
    <message>
        <source>The book could not be searched: %1</source>
        <translation>Das Buch konnte nicht durchsucht werden: %1</translation>
    </message>
    <message>
        <source>No record holds these words.</source>
        <translation>Kein Eintrag enthält diese Wörter.</translation>
    </message>
    <message>
        <source>The first %1 records found are shown: add a word to narrow the search.</source>
        <translation>Die ersten %1 gefundenen Einträge werden gezeigt: Fügen Sie ein Wort hinzu, um die Suche einzugrenzen.</translation>
    </message>
    <message>
        <source>1 record found. Enter opens it.</source>
        <translation>1 Eintrag gefunden. Die Eingabetaste öffnet ihn.</translation>
    </message>
    <message>
        <source>%1 records found. Enter opens the chosen one.</source>
        <translation>%1 Einträge gefunden. Die Eingabetaste öffnet den gewählten.</translation>
    </message>
</context>
<context>
    <name>GridScreen</name>
    <message>
        <source>The records database could not be read, so the %1 screen cannot be opened.

%2

%3</source>
        <translation>Die Datenbank konnte nicht gelesen werden, daher lässt sich die Ansicht %1 nicht öffnen.

%2

%3</translation>
    </message>
    <message>
        <source>&lt;Previous - Next&gt;</source>
        <translation>&lt;Zurück – Weiter&gt;</translation>
    </message>
    <message>
        <source>Info notes</source>
        <translation>Info-Notizen</translation>
    </message>
    <message>
        <source>The changes to this record could not be saved.</source>
        <translation>Die Änderungen an diesem Eintrag konnten nicht gespeichert werden.</translation>
    </message>
</context>
<context>
    <name>HelpWindow</name>
    <message>
        <source>Ostrel Help</source>
        <translation>Ostrel-Hilfe</translation>
    </message>
    <message>
        <source>Search the help</source>
        <translation>Hilfe durchsuchen</translation>
    </message>
    <message>
        <source>Contents</source>
        <translation>Inhalt</translation>
    </message>
    <message>
        <source>No page holds these words</source>
        <translation>Keine Seite enthält diese Wörter</translation>
    </message>
</context>
<context>
    <name>HintsWindow</name>
    <message>
        <source>Hints</source>
        <translation>Tipps</translation>
    </message>
    <message>
        <source> Build #</source>
        <translation> Build Nr. </translation>
    </message>
</context>
<context>
    <name>Import</name>
    <message>
        <source>The Calvaro contacts database %1 could not be read. %2</source>
        <translation>Die Calvaro-Kontaktdatenbank %1 konnte nicht gelesen werden. %2</translation>
    </message>
    <message>
        <source>The addresses could not be imported from Calvaro. %1</source>
        <translation>Die Adressen konnten nicht aus Calvaro importiert werden. %1</translation>
    </message>
    <message>
        <source>Importing contacts</source>
        <translation>Kontakte werden importiert</translation>
    </message>
    <message>
        <source>The contact %1 could not be added: %2</source>
        <translation>Der Kontakt %1 konnte nicht hinzugefügt werden: %2</translation>
    </message>
    <message>
        <source>The Calvaro contacts database could not be read to its end. %1</source>
        <translation>Die Calvaro-Kontaktdatenbank konnte nicht bis zum Ende gelesen werden. %1</translation>
    </message>
    <message>
        <source>The imported addresses could not be saved. %1</source>
        <translation>Die importierten Adressen konnten nicht gespeichert werden. %1</translation>
    </message>
    <message>
        <source>The Calvaro events database %1 could not be read. %2</source>
        <translation>Die Calvaro-Termindatenbank %1 konnte nicht gelesen werden. %2</translation>
    </message>
    <message>
        <source>The birthdays could not be imported from Calvaro. %1</source>
        <translation>Die Geburtstage konnten nicht aus Calvaro importiert werden. %1</translation>
    </message>
    <message>
        <source>Importing birthdays</source>
        <translation>Geburtstage werden importiert</translation>
    </message>
    <message>
        <source>The dates could not be searched: %1</source>
        <translation>Die Termine konnten nicht durchsucht werden: %1</translation>
    </message>
    <message>
        <source>The birthday of %1 could not be added: %2</source>
        <translation>Der Geburtstag von %1 konnte nicht hinzugefügt werden: %2</translation>
    </message>
    <message>
        <source>The birthday of %1 was added with the name cut to the %2 characters the dates hold.</source>
        <translation>Der Geburtstag von %1 wurde hinzugefügt, der Name aber auf die %2 Zeichen gekürzt, die die Termine fassen.</translation>
    </message>
    <message>
        <source>The Calvaro events database could not be read to its end. %1</source>
        <translation>Die Calvaro-Termindatenbank konnte nicht bis zum Ende gelesen werden. %1</translation>
    </message>
    <message>
        <source>The imported birthdays could not be saved. %1</source>
        <translation>Die importierten Geburtstage konnten nicht gespeichert werden. %1</translation>
    </message>
    <message>
        <source>line %1 has %2 cells where the header has %3</source>
        <translation>Zeile %1 hat %2 Zellen, die Kopfzeile aber %3</translation>
    </message>
    <message>
        <source>line %1 opens a quote that is never closed</source>
        <translation>Zeile %1 öffnet ein Anführungszeichen, das nie geschlossen wird</translation>
    </message>
    <message>
        <source>Not read: %1</source>
        <translation>Nicht gelesen: %1</translation>
    </message>
    <message>
        <source>(no name)</source>
        <translation>(ohne Namen)</translation>
    </message>
    <message>
        <source>The dates could not be opened for the import. %1</source>
        <translation>Die Termine konnten für den Import nicht geöffnet werden. %1</translation>
    </message>
    <message>
        <source>The dates could not be read: %1</source>
        <translation>Die Termine konnten nicht gelesen werden: %1</translation>
    </message>
    <message>
        <source>Importing birthdays and anniversaries</source>
        <translation>Geburts- und Jahrestage werden importiert</translation>
    </message>
    <message>
        <source>%1: a contact with a date has no name.</source>
        <translation>%1: Ein Kontakt mit einem Datum hat keinen Namen.</translation>
    </message>
    <message>
        <source>%1: the %2 of %3 is no date (&quot;%4&quot;).</source>
        <translation>%1: %2 von %3 ist kein Datum („%4“).</translation>
    </message>
    <message>
        <source>The %1 of %2 could not be added: %3</source>
        <translation>%1 von %2 konnte nicht hinzugefügt werden: %3</translation>
    </message>
    <message>
        <source>The imported dates could not be saved. %1</source>
        <translation>Die importierten Termine konnten nicht gespeichert werden. %1</translation>
    </message>
    <message>
        <source>The last imported dates could not be saved. %1</source>
        <translation>Die zuletzt importierten Termine konnten nicht gespeichert werden. %1</translation>
    </message>
    <message>
        <source>Dates given without a year are kept in the year %1, which stands for &quot;year not known&quot;.</source>
        <translation>Daten ohne Jahr werden im Jahr %1 geführt, das für „Jahr unbekannt“ steht.</translation>
    </message>
    <message>
        <source>Address import from Calvaro</source>
        <translation>Adressimport aus Calvaro</translation>
    </message>
    <message>
        <source>Address import from the contacts folder</source>
        <translation>Adressimport aus dem Kontakteordner</translation>
    </message>
    <message>
        <source>Date import from Calvaro</source>
        <translation>Terminimport aus Calvaro</translation>
    </message>
    <message>
        <source>Date import from the contacts folder</source>
        <translation>Terminimport aus dem Kontakteordner</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Importieren</translation>
    </message>
    <message>
        <source>%1 could not be read.</source>
        <translation>%1 konnte nicht gelesen werden.</translation>
    </message>
    <message>
        <source>%1 is too large to be a contacts file.</source>
        <translation>%1 ist zu groß für eine Kontaktdatei.</translation>
    </message>
    <message>
        <source>%1: its first line names no column of a name, so it holds no contacts that can be read.</source>
        <translation>%1: Die erste Zeile nennt keine Namensspalte; daher enthält die Datei keine lesbaren Kontakte.</translation>
    </message>
    <message>
        <source>%1 is not a vCard file.</source>
        <translation>%1 ist keine vCard-Datei.</translation>
    </message>
    <message>
        <source>%1: %2 more lines or cards could not be read.</source>
        <translation>%1: %2 weitere Zeilen oder Karten konnten nicht gelesen werden.</translation>
    </message>
    <message>
        <source>The address book could not be opened for the import. %1</source>
        <translation>Das Adressbuch konnte für den Import nicht geöffnet werden. %1</translation>
    </message>
    <message>
        <source>%1: a contact has no name (FN, N or ORG).</source>
        <translation>%1: Ein Kontakt hat keinen Namen (FN, N oder ORG).</translation>
    </message>
    <message>
        <source>The contact %1 could not be updated: %2</source>
        <translation>Der Kontakt %1 konnte nicht aktualisiert werden: %2</translation>
    </message>
    <message>
        <source>The updated addresses could not be saved. %1</source>
        <translation>Die aktualisierten Adressen konnten nicht gespeichert werden. %1</translation>
    </message>
    <message>
        <source>The following contact does NOT appear in your Address List

%1

Do you want to import?</source>
        <translation>Der folgende Kontakt steht NICHT in Ihrer Adressliste

%1

Möchten Sie ihn importieren?</translation>
    </message>
    <message>
        <source>The UID of %1 could not be kept: %2</source>
        <translation>Die UID von %1 konnte nicht übernommen werden: %2</translation>
    </message>
    <message>
        <source>The last imported addresses could not be saved. %1</source>
        <translation>Die zuletzt importierten Adressen konnten nicht gespeichert werden. %1</translation>
    </message>
    <message>
        <source>Do you want to import from your contacts folder?

%1</source>
        <translation>Möchten Sie aus Ihrem Kontakteordner importieren?

%1</translation>
    </message>
    <message>
        <source>The import from %1 has ended.

Added: %2
Skipped: %3
Duplicates (already in the %4, or met twice): %5</source>
        <translation>Der Import aus %1 ist beendet.

Hinzugefügt: %2
Übersprungen: %3
Doppelte (schon in: %4, oder zweimal gefunden): %5</translation>
    </message>
    <message>
        <source>
Updated (the card carried the record&apos;s UID): %1</source>
        <translation>
Aktualisiert (die Karte trug die UID des Eintrags): %1</translation>
    </message>
    <message>
        <source>

The import was stopped: what was imported before it is kept.</source>
        <translation>

Der Import wurde abgebrochen: Was vorher importiert wurde, bleibt erhalten.</translation>
    </message>
    <message>
        <source>

These contacts hold more than the Other field can keep; what is named was cut or left out:
</source>
        <translation>

Diese Kontakte enthalten mehr, als das Feld Sonstiges fassen kann; das Genannte wurde gekürzt oder weggelassen:
</translation>
    </message>
    <message>
        <source>

Not everything could be read or kept:
</source>
        <translation>

Nicht alles konnte gelesen oder übernommen werden:
</translation>
    </message>
    <message>
        <source>the contacts folder %1</source>
        <translation>dem Kontakteordner %1</translation>
    </message>
    <message>
        <source>address book</source>
        <translation>Adressbuch</translation>
    </message>
    <message>
        <source>the birthdays and anniversaries of the contacts folder %1</source>
        <translation>den Geburts- und Jahrestagen des Kontakteordners %1</translation>
    </message>
    <message>
        <source>dates</source>
        <translation>Termine</translation>
    </message>
    <message>
        <source>Do you wish to import from Calvaro?</source>
        <translation>Möchten Sie aus Calvaro importieren?</translation>
    </message>
    <message>
        <source>The columns of %1 are read as:

%2

Do you want to import its contacts?</source>
        <translation>Die Spalten von %1 werden so gelesen:

%2

Möchten Sie die Kontakte daraus importieren?</translation>
    </message>
    <message>
        <source>the birthdays and anniversaries of %1</source>
        <translation>den Geburts- und Jahrestagen von %1</translation>
    </message>
    <message>
        <source>%1 is too large to be a calendar file.</source>
        <translation>%1 ist zu groß für eine Kalenderdatei.</translation>
    </message>
    <message>
        <source>%1 holds no calendar events.</source>
        <translation>%1 enthält keine Kalendertermine.</translation>
    </message>
    <message>
        <source>%1: %2 events without a date or a title were left out.</source>
        <translation>%1: %2 Termine ohne Datum oder Titel wurden ausgelassen.</translation>
    </message>
    <message>
        <source>the events of %1</source>
        <translation>den Terminen von %1</translation>
    </message>
    <message>
        <source>%1 files</source>
        <translation>%1 Dateien</translation>
    </message>
</context>
<context>
    <name>InfoWindow</name>
    <message>
        <source>&amp;Info notes</source>
        <translation>&amp;Info-Notizen</translation>
    </message>
    <message>
        <source>Your own notes, kept for you. Right-click the text to change its font, size or colour.</source>
        <translation>Ihre eigenen Notizen, für Sie aufbewahrt. Mit einem Rechtsklick auf den Text ändern Sie Schrift, Größe oder Farbe.</translation>
    </message>
    <message>
        <source>Notes</source>
        <translation>Notizen</translation>
    </message>
    <message>
        <source>The notes could not be saved to %1:
%2

Close the notes anyway and lose the changes?</source>
        <translation>Die Notizen konnten nicht in %1 gespeichert werden:
%2

Die Notizen trotzdem schließen und die Änderungen verwerfen?</translation>
    </message>
</context>
<context>
    <name>InstanceLock</name>
    <message>
        <source>The lock file %1 cannot be made.</source>
        <translation>Die Sperrdatei %1 kann nicht angelegt werden.</translation>
    </message>
    <message>
        <source>The folder %1 is marked as in use by Ostrel on the computer &quot;%2&quot; (process %3).

If Ostrel is not running there (the folder may have been copied from that computer), the mark is left over and can be removed.

Remove the mark and go on?</source>
        <translation>Der Ordner %1 ist als von Ostrel auf dem Computer „%2“ belegt markiert (Prozess %3).

Läuft Ostrel dort nicht (der Ordner wurde vielleicht von diesem Computer kopiert), ist die Markierung ein Überbleibsel und kann entfernt werden.

Markierung entfernen und fortfahren?</translation>
    </message>
    <message>
        <source>The folder is marked as in use by Ostrel on the computer &quot;%1&quot;; nothing was done.</source>
        <translation>Der Ordner ist als von Ostrel auf dem Computer „%1“ belegt markiert; es wurde nichts getan.</translation>
    </message>
    <message>
        <source>The lock file %1 cannot be replaced.</source>
        <translation>Die Sperrdatei %1 kann nicht ersetzt werden.</translation>
    </message>
</context>
<context>
    <name>JotterWindow</name>
    <message>
        <source>Quick Note Jotter - use you right mouse to select display options </source>
        <translation>Notizblock – mit der rechten Maustaste wählen Sie die Darstellung </translation>
    </message>
    <message>
        <source>Quick Note Jotter</source>
        <translation>Notizblock</translation>
    </message>
    <message>
        <source>Jotter</source>
        <translation>Notizblock</translation>
    </message>
    <message>
        <source> Prints this Jotter </source>
        <translation> Druckt diesen Notizblock </translation>
    </message>
    <message>
        <source>Prints this Jotter</source>
        <translation>Druckt diesen Notizblock</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Drucken</translation>
    </message>
    <message>
        <source>Do you wish to print the Jotter data?</source>
        <translation>Möchten Sie den Inhalt des Notizblocks drucken?</translation>
    </message>
    <message>
        <source>Calvaro 2006 - Print Jotter Data</source>
        <translation>Calvaro 2006 – Notizblock drucken</translation>
    </message>
    <message>
        <source>The jotter could not be printed:
%1</source>
        <translation>Der Notizblock konnte nicht gedruckt werden:
%1</translation>
    </message>
    <message>
        <source>The jotter could not be saved to %1:
%2

Close the jotter anyway and lose the changes?</source>
        <translation>Der Notizblock konnte nicht in %1 gespeichert werden:
%2

Den Notizblock trotzdem schließen und die Änderungen verwerfen?</translation>
    </message>
</context>
<context>
    <name>JpegFile</name>
    <message>
        <source>Failed to initialise the IJL library: </source>
        <translation>Die JPEG-Bibliothek konnte nicht gestartet werden: </translation>
    </message>
    <message>
        <source>Failed to save to JPG: the picture is empty</source>
        <translation>Speichern als JPG fehlgeschlagen: Das Bild ist leer</translation>
    </message>
    <message>
        <source>Failed to save to JPG </source>
        <translation>Speichern als JPG fehlgeschlagen </translation>
    </message>
</context>
<context>
    <name>Launchers</name>
    <message>
        <source>The folder %1 cannot be created.</source>
        <translation>Der Ordner %1 kann nicht angelegt werden.</translation>
    </message>
</context>
<context>
    <name>MailMessage</name>
    <message>
        <source>The sender &quot;%1&quot; is not an e-mail address.</source>
        <translation>Der Absender „%1“ ist keine E-Mail-Adresse.</translation>
    </message>
    <message>
        <source>The recipient &quot;%1&quot; is not an e-mail address.</source>
        <translation>Der Empfänger „%1“ ist keine E-Mail-Adresse.</translation>
    </message>
    <message>
        <source>The file to attach cannot be read: %1</source>
        <translation>Die anzuhängende Datei kann nicht gelesen werden: %1</translation>
    </message>
</context>
<context>
    <name>MailSettingsFrame</name>
    <message>
        <source> E-mail </source>
        <translation> E-Mail </translation>
    </message>
    <message>
        <source>Mail server</source>
        <translation>Mailserver</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>Usual</source>
        <translation>Üblich</translation>
    </message>
    <message>
        <source>Security</source>
        <translation>Sicherheit</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Keine</translation>
    </message>
    <message>
        <source>User name</source>
        <translation>Benutzername</translation>
    </message>
    <message>
        <source>Sender address</source>
        <translation>Absenderadresse</translation>
    </message>
    <message>
        <source>&amp;Forget Password</source>
        <translation>Passwort ver&amp;gessen</translation>
    </message>
    <message>
        <source>Forget Password</source>
        <translation>Passwort vergessen</translation>
    </message>
    <message>
        <source>Forget the remembered password of this user</source>
        <translation>Das gespeicherte Passwort dieses Benutzers vergessen</translation>
    </message>
    <message>
        <source>The remembered password is forgotten.</source>
        <translation>Das gespeicherte Passwort ist vergessen.</translation>
    </message>
    <message>
        <source>The desktop&apos;s password store (keyring) is not running, so no password of this user is remembered here and there is nothing to forget.</source>
        <translation>Der Passwortspeicher (Schlüsselbund) des Desktops läuft nicht; daher ist hier kein Passwort dieses Benutzers gespeichert und es gibt nichts zu vergessen.</translation>
    </message>
</context>
<context>
    <name>Main</name>
    <message>
        <source>Ostrel cannot write to its folder:
%1

Your records, settings and notes are kept there. Start Ostrel with a folder you may write to, for example:
ostrel --home ~/ostrel</source>
        <translation>Ostrel kann nicht in seinen Ordner schreiben:
%1

Dort werden Ihre Einträge, Einstellungen und Notizen aufbewahrt. Starten Sie Ostrel mit einem Ordner, in den Sie schreiben dürfen, zum Beispiel:
ostrel --home ~/ostrel</translation>
    </message>
    <message>
        <source>Ostrel is already open. To bring %1 into the book, use File ▸ Import... in its window.</source>
        <translation>Ostrel ist bereits geöffnet. Um %1 ins Buch zu übernehmen, verwenden Sie Datei ▸ Importieren... in seinem Fenster.</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>date and time settings program</source>
        <translation>Programm für Datum und Uhrzeit</translation>
    </message>
    <message>
        <source>The date and time are set in your desktop&apos;s own settings.</source>
        <translation>Datum und Uhrzeit stellen Sie in den Einstellungen Ihres Desktops ein.</translation>
    </message>
    <message>
        <source>word processor</source>
        <translation>Textverarbeitung</translation>
    </message>
    <message>
        <source>Install one (for example LibreOffice Writer or AbiWord) to use it from here.</source>
        <translation>Installieren Sie eine (zum Beispiel LibreOffice Writer oder AbiWord), um sie von hier aus zu nutzen.</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>S&amp;ync now</source>
        <translation>Jetzt s&amp;ynchronisieren</translation>
    </message>
    <message>
        <source>&amp;Print</source>
        <translation>Dr&amp;ucken</translation>
    </message>
    <message>
        <source>Ostrel Book</source>
        <translation>Ostrel-Buch</translation>
    </message>
    <message>
        <source>Print This &amp;Screen</source>
        <translation>Diese &amp;Ansicht drucken</translation>
    </message>
    <message>
        <source>&amp;Emergency Page</source>
        <translation>&amp;Notfallseite</translation>
    </message>
    <message>
        <source>&amp;Wallet ICE Cards</source>
        <translation>&amp;ICE-Karten für die Brieftasche</translation>
    </message>
    <message>
        <source>&amp;Profiles and Emergency Page...</source>
        <translation>&amp;Profile und Notfallseite...</translation>
    </message>
    <message>
        <source>Changes Since the Last Booklet</source>
        <translation>Änderungen seit dem letzten Heft</translation>
    </message>
    <message>
        <source>&amp;Setup</source>
        <translation>&amp;Einrichtung</translation>
    </message>
    <message>
        <source>&amp;Tools</source>
        <translation>E&amp;xtras</translation>
    </message>
    <message>
        <source>Calculator</source>
        <translation>Rechner</translation>
    </message>
    <message>
        <source>Calendar</source>
        <translation>Kalender</translation>
    </message>
    <message>
        <source>Metric Converter</source>
        <translation>Einheitenumrechner</translation>
    </message>
    <message>
        <source>Wordpad</source>
        <translation>Textverarbeitung</translation>
    </message>
    <message>
        <source>Coming Up</source>
        <translation>Demnächst fällig</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>Ostrel &amp;Help</source>
        <translation>Ostrel-&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;About Ostrel</source>
        <translation>Ü&amp;ber Ostrel</translation>
    </message>
    <message>
        <source>Categories</source>
        <translation>Bereiche</translation>
    </message>
    <message>
        <source>&amp;Go</source>
        <translation>&amp;Gehe zu</translation>
    </message>
    <message>
        <source> Calendar </source>
        <translation> Kalender </translation>
    </message>
    <message>
        <source> Print Book </source>
        <translation> Buch drucken </translation>
    </message>
    <message>
        <source>Print Book</source>
        <translation>Buch drucken</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Uhrzeit</translation>
    </message>
    <message>
        <source>  Click to View Messages</source>
        <translation>  Klicken, um Meldungen zu sehen</translation>
    </message>
    <message>
        <source>Click to View Messages</source>
        <translation>Klicken, um Meldungen zu sehen</translation>
    </message>
    <message>
        <source> Display Jotter </source>
        <translation> Notizblock anzeigen </translation>
    </message>
    <message>
        <source> Calculator </source>
        <translation> Rechner </translation>
    </message>
    <message>
        <source> List Background Picture </source>
        <translation> Hintergrundbild der Liste </translation>
    </message>
    <message>
        <source> Background Picture </source>
        <translation> Hintergrundbild </translation>
    </message>
    <message>
        <source> File Backup Reminders </source>
        <translation> Sicherungserinnerungen </translation>
    </message>
    <message>
        <source> Prompt Menu </source>
        <translation> Auswahlmenü </translation>
    </message>
    <message>
        <source>The changes on the %1 screen could not be saved; they are still in its fields.

%2</source>
        <translation>Die Änderungen in der Ansicht %1 konnten nicht gespeichert werden; sie stehen noch in ihren Feldern.

%2</translation>
    </message>
    <message>
        <source>No %1 was found on this computer.

%2</source>
        <translation>Auf diesem Computer wurde kein %1 gefunden.

%2</translation>
    </message>
    <message>
        <source>The %1 &quot;%2&quot; could not be started.</source>
        <translation>%1 „%2“ konnte nicht gestartet werden.</translation>
    </message>
    <message>
        <source>Clean Up &amp;Attachments...</source>
        <translation>&amp;Anhänge aufräumen...</translation>
    </message>
</context>
<context>
    <name>MessageBoxPrompt</name>
    <message>
        <source>Remember</source>
        <translation>Merken</translation>
    </message>
    <message>
        <source>Keep the password in the desktop&apos;s password store</source>
        <translation>Das Passwort im Passwortspeicher des Desktops aufbewahren</translation>
    </message>
</context>
<context>
    <name>MonthThumbnail</name>
    <message>
        <source>Month</source>
        <translation>Monat</translation>
    </message>
</context>
<context>
    <name>Navigator</name>
    <message>
        <source>Dates</source>
        <translation>Termine</translation>
    </message>
    <message>
        <source>Click here to create a New Dates entry</source>
        <translation>Hier klicken, um einen neuen Termin anzulegen</translation>
    </message>
    <message>
        <source>Click here to view or edit existing Dates entries</source>
        <translation>Hier klicken, um vorhandene Termine anzusehen oder zu bearbeiten</translation>
    </message>
    <message>
        <source>Calculator</source>
        <translation>Rechner</translation>
    </message>
    <message>
        <source>Click here to display the Calculator</source>
        <translation>Hier klicken, um den Rechner anzuzeigen</translation>
    </message>
    <message>
        <source>Calendar</source>
        <translation>Kalender</translation>
    </message>
    <message>
        <source>Click her to display the Calendar</source>
        <translation>Hier klicken, um den Kalender anzuzeigen</translation>
    </message>
    <message>
        <source>What would you like to do Today?</source>
        <translation>Was möchten Sie heute tun?</translation>
    </message>
    <message>
        <source>Topics</source>
        <translation>Themen</translation>
    </message>
    <message>
        <source> Click to Open or Close the List </source>
        <translation> Klicken, um die Liste auf- oder zuzuklappen </translation>
    </message>
    <message>
        <source>Click to Open or Close the List</source>
        <translation>Klicken, um die Liste auf- oder zuzuklappen</translation>
    </message>
    <message>
        <source>Click here to create a New Entry</source>
        <translation>Hier klicken, um einen neuen Eintrag anzulegen</translation>
    </message>
    <message>
        <source>Click here to View or Edit existing Entries</source>
        <translation>Hier klicken, um vorhandene Einträge anzusehen oder zu bearbeiten</translation>
    </message>
    <message>
        <source> You can disable this Prompt Menu on start up by changing the option in the setup screen. If you wish to go the setup screen please click </source>
        <translation> Dieses Auswahlmenü beim Start können Sie in der Einrichtung abschalten. Zur Einrichtung gelangen Sie mit einem Klick </translation>
    </message>
    <message>
        <source>here</source>
        <translation>hier</translation>
    </message>
    <message>
        <source>Open the setup screen</source>
        <translation>Die Einrichtung öffnen</translation>
    </message>
    <message>
        <source>Dates By Month</source>
        <translation>Termine nach Monat</translation>
    </message>
    <message>
        <source>Utilities</source>
        <translation>Hilfsmittel</translation>
    </message>
</context>
<context>
    <name>PictureChooserWindow</name>
    <message>
        <source>Current Path</source>
        <translation>Aktueller Pfad</translation>
    </message>
    <message>
        <source>Selected Path</source>
        <translation>Gewählter Pfad</translation>
    </message>
    <message>
        <source> Double Click to Edit </source>
        <translation> Doppelklick zum Bearbeiten </translation>
    </message>
    <message>
        <source>Picture</source>
        <translation>Bild</translation>
    </message>
    <message>
        <source> Change Page Colour </source>
        <translation> Seitenfarbe ändern </translation>
    </message>
    <message>
        <source>Change Page Colour</source>
        <translation>Seitenfarbe ändern</translation>
    </message>
    <message>
        <source>Auto Search Start Drive</source>
        <translation>Startlaufwerk der Bildsuche</translation>
    </message>
    <message>
        <source> Select a Start drive to speed up the picture search </source>
        <translation> Ein Startlaufwerk wählen, um die Bildsuche zu beschleunigen </translation>
    </message>
    <message>
        <source> CLICK TO EDIT </source>
        <translation> ZUM BEARBEITEN KLICKEN </translation>
    </message>
    <message>
        <source> Searching ... Please wait </source>
        <translation> Suche läuft … bitte warten </translation>
    </message>
    <message>
        <source> Sorry Picture Not Found </source>
        <translation> Bild leider nicht gefunden </translation>
    </message>
    <message>
        <source>&amp;Search</source>
        <translation>&amp;Suchen</translation>
    </message>
    <message>
        <source> Search for a Picture </source>
        <translation> Nach einem Bild suchen </translation>
    </message>
    <message>
        <source>&amp;Remove</source>
        <translation>&amp;Entfernen</translation>
    </message>
    <message>
        <source>Remove this picture </source>
        <translation>Dieses Bild entfernen </translation>
    </message>
    <message>
        <source>&amp;Apply</source>
        <translation>&amp;Übernehmen</translation>
    </message>
    <message>
        <source> Apply this picture selection </source>
        <translation> Diese Bildauswahl übernehmen </translation>
    </message>
    <message>
        <source>Auto Searc&amp;h</source>
        <translation>Automatisch &amp;finden</translation>
    </message>
    <message>
        <source> Search the drives for a picture that has moved </source>
        <translation> Die Laufwerke nach einem verschobenen Bild durchsuchen </translation>
    </message>
</context>
<context>
    <name>Print::PreviewPagesDialog</name>
    <message>
        <source>Set Pages</source>
        <translation>Seiten festlegen</translation>
    </message>
    <message>
        <source>Pages</source>
        <translation>Seiten</translation>
    </message>
    <message>
        <source>All</source>
        <translation>Alle</translation>
    </message>
    <message>
        <source>From:</source>
        <translation>Von:</translation>
    </message>
    <message>
        <source>To:</source>
        <translation>Bis:</translation>
    </message>
    <message>
        <source>Control</source>
        <translation>Steuerung</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>Print::PreviewWindow</name>
    <message>
        <source>Print Preview</source>
        <translation>Druckvorschau</translation>
    </message>
    <message>
        <source>&amp;Print</source>
        <translation>Dr&amp;ucken</translation>
    </message>
    <message>
        <source>P&amp;ages</source>
        <translation>&amp;Seiten</translation>
    </message>
    <message>
        <source>E&amp;Mail</source>
        <translation>E-&amp;Mail</translation>
    </message>
    <message>
        <source>&amp;Exit</source>
        <translation>S&amp;chließen</translation>
    </message>
    <message>
        <source>Go to page</source>
        <translation>Gehe zu Seite</translation>
    </message>
    <message>
        <source>Page</source>
        <translation>Seite</translation>
    </message>
    <message>
        <source>&amp;Zoom:</source>
        <translation>&amp;Zoom:</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>Page view</source>
        <translation>Seitenansicht</translation>
    </message>
    <message>
        <source>Scroll across</source>
        <translation>Waagerecht blättern</translation>
    </message>
    <message>
        <source>Scroll down</source>
        <translation>Senkrecht blättern</translation>
    </message>
    <message>
        <source>First Page</source>
        <translation>Erste Seite</translation>
    </message>
    <message>
        <source>Previous Page</source>
        <translation>Vorige Seite</translation>
    </message>
    <message>
        <source>Next Page</source>
        <translation>Nächste Seite</translation>
    </message>
    <message>
        <source>Last Page</source>
        <translation>Letzte Seite</translation>
    </message>
    <message>
        <source>Whole page</source>
        <translation>Ganze Seite</translation>
    </message>
    <message>
        <source>Fit width</source>
        <translation>Seitenbreite</translation>
    </message>
</context>
<context>
    <name>Print::PrintOptionsWindow</name>
    <message>
        <source>Tick the sections you want in the booklet and number them in the order they are to be printed.</source>
        <translation>Kreuzen Sie die Abschnitte an, die ins Heft sollen, und nummerieren Sie sie in der Reihenfolge, in der sie gedruckt werden.</translation>
    </message>
    <message>
        <source>A picture where the height is greater than the width is recommended.<byte value="xd"/>
You could use Microsoft Paint to perform this task!</source>
        <translation>Empfohlen wird ein Bild, das höher als breit ist.<byte value="xd"/>
Zum Zuschneiden eignet sich ein Malprogramm.</translation>
    </message>
    <message>
        <source>Ostrel Book - Printout</source>
        <translation>Ostrel-Buch – Ausdruck</translation>
    </message>
    <message>
        <source>Font</source>
        <translation>Schrift</translation>
    </message>
    <message>
        <source>Change Book Cover Picture</source>
        <translation>Titelbild des Buchs ändern</translation>
    </message>
    <message>
        <source>Pictures (*.bmp *.jpg *.gif)</source>
        <translation>Bilder (*.bmp *.jpg *.gif)</translation>
    </message>
    <message>
        <source>Font Name</source>
        <translation>Schriftart</translation>
    </message>
    <message>
        <source>Font Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>&amp;Font</source>
        <translation>&amp;Schrift</translation>
    </message>
    <message>
        <source>Margins (cms)</source>
        <translation>Ränder (cm)</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Links</translation>
    </message>
    <message>
        <source>Top</source>
        <translation>Oben</translation>
    </message>
    <message>
        <source>Left margin (cms)</source>
        <translation>Linker Rand (cm)</translation>
    </message>
    <message>
        <source>Top margin (cms)</source>
        <translation>Oberer Rand (cm)</translation>
    </message>
    <message>
        <source>Lines per page</source>
        <translation>Zeilen pro Seite</translation>
    </message>
    <message>
        <source> Heading Background Color</source>
        <translation> Hintergrund der Überschrift</translation>
    </message>
    <message>
        <source> Heading Font Color</source>
        <translation> Schriftfarbe</translation>
    </message>
    <message>
        <source>Heading Background Color</source>
        <translation>Hintergrund der Überschrift</translation>
    </message>
    <message>
        <source>Heading Font Color</source>
        <translation>Schriftfarbe der Überschrift</translation>
    </message>
    <message>
        <source>Example</source>
        <translation>Beispiel</translation>
    </message>
    <message>
        <source> Booking Print Options</source>
        <translation> Druckoptionen des Buchs</translation>
    </message>
    <message>
        <source>Order</source>
        <translation>Nr.</translation>
    </message>
    <message>
        <source> This determines the maximum number of lines to be printed per page </source>
        <translation> Legt fest, wie viele Zeilen höchstens auf eine Seite gedruckt werden </translation>
    </message>
    <message>
        <source>Order of %1</source>
        <translation>Reihenfolge von %1</translation>
    </message>
    <message>
        <source>Book size</source>
        <translation>Format</translation>
    </message>
    <message>
        <source>&amp;Default Display Numbers</source>
        <translation>Standard&amp;nummern</translation>
    </message>
    <message>
        <source> Clicking will allot the default order of preference </source>
        <translation> Ein Klick vergibt die Standardreihenfolge </translation>
    </message>
    <message>
        <source>C&amp;lear Display Numbers</source>
        <translation>Nummern &amp;löschen</translation>
    </message>
    <message>
        <source> Clicking will remove all numbers </source>
        <translation> Ein Klick entfernt alle Nummern </translation>
    </message>
    <message>
        <source>Cover Picture</source>
        <translation>Titelbild</translation>
    </message>
    <message>
        <source> Click to Locate a Picture </source>
        <translation> Klicken, um ein Bild zu suchen </translation>
    </message>
    <message>
        <source>Click to Locate a Picture</source>
        <translation>Klicken, um ein Bild zu suchen</translation>
    </message>
    <message>
        <source>Change Book &amp;Cover Picture</source>
        <translation>&amp;Titelbild ändern</translation>
    </message>
    <message>
        <source>&amp;Save Settings</source>
        <translation>S&amp;peichern</translation>
    </message>
    <message>
        <source> Saves the settings </source>
        <translation> Speichert die Einstellungen </translation>
    </message>
    <message>
        <source>Print Standard Page Book - with&amp;out settings</source>
        <translation>Standardbuch drucken – &amp;ohne Einstellungen</translation>
    </message>
    <message>
        <source> This option prints the a standard page book with single page printing</source>
        <translation> Druckt ein Standardbuch einseitig</translation>
    </message>
    <message>
        <source>Print Standard Page Book - &amp;with settings</source>
        <translation>Standardbuch drucken – &amp;mit Einstellungen</translation>
    </message>
    <message>
        <source>  This option prints the a standard page book with front and back page printing</source>
        <translation>  Druckt ein Standardbuch beidseitig (Vorder- und Rückseite)</translation>
    </message>
    <message>
        <source> Information </source>
        <translation> Information </translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Hint</source>
        <translation>Hinweis</translation>
    </message>
    <message>
        <source> Attachments</source>
        <translation> Anhänge</translation>
    </message>
    <message>
        <source>L&amp;ist them</source>
        <translation>&amp;Auflisten</translation>
    </message>
    <message>
        <source>List the attachments</source>
        <translation>Die Anhänge auflisten</translation>
    </message>
    <message>
        <source> Adds pages listing each record&apos;s attached files </source>
        <translation> Fügt Seiten hinzu, die die angehängten Dateien jedes Eintrags aufführen </translation>
    </message>
    <message>
        <source>With pict&amp;ures</source>
        <translation>Mit &amp;Bildern</translation>
    </message>
    <message>
        <source>With the pictures of the attachments</source>
        <translation>Mit den Bildern der Anhänge</translation>
    </message>
    <message>
        <source> Adds the pictures and the first page of each PDF, one per half page </source>
        <translation> Fügt die Bilder und die erste Seite jedes PDF hinzu, eines pro halbe Seite </translation>
    </message>
</context>
<context>
    <name>Print::PrintProfilesDialog</name>
    <message>
        <source>Shown</source>
        <translation>Angezeigt</translation>
    </message>
    <message>
        <source>Masked</source>
        <translation>Maskiert</translation>
    </message>
    <message>
        <source>Left out</source>
        <translation>Weggelassen</translation>
    </message>
    <message>
        <source>Profiles and Emergency Page</source>
        <translation>Profile und Notfallseite</translation>
    </message>
    <message>
        <source>Print profile</source>
        <translation>Druckprofil</translation>
    </message>
    <message>
        <source>&amp;New...</source>
        <translation>&amp;Neu...</translation>
    </message>
    <message>
        <source>&amp;Remove</source>
        <translation>&amp;Entfernen</translation>
    </message>
    <message>
        <source>&amp;Use:</source>
        <translation>&amp;Verwenden:</translation>
    </message>
    <message>
        <source>Field</source>
        <translation>Feld</translation>
    </message>
    <message>
        <source>In the copy</source>
        <translation>In der Kopie</translation>
    </message>
    <message>
        <source>A masked number shows its last four digits only. The profile&apos;s name is printed at the foot of each page.</source>
        <translation>Eine maskierte Nummer zeigt nur ihre letzten vier Ziffern. Der Name des Profils wird am Fuß jeder Seite gedruckt.</translation>
    </message>
    <message>
        <source>On the emergency page</source>
        <translation>Auf der Notfallseite</translation>
    </message>
    <message>
        <source>Fields on the emergency page</source>
        <translation>Felder auf der Notfallseite</translation>
    </message>
    <message>
        <source>New Profile</source>
        <translation>Neues Profil</translation>
    </message>
    <message>
        <source>Name of the new profile (its rules start as those of &quot;%1&quot;):</source>
        <translation>Name des neuen Profils (seine Regeln beginnen als die von „%1“):</translation>
    </message>
    <message>
        <source>There is a profile named &quot;%1&quot; already, or the name holds a &quot;|&quot;.</source>
        <translation>Es gibt bereits ein Profil namens „%1“, oder der Name enthält ein „|“.</translation>
    </message>
    <message>
        <source>Remove the profile &quot;%1&quot;?</source>
        <translation>Das Profil „%1“ entfernen?</translation>
    </message>
</context>
<context>
    <name>PrintProfiles</name>
    <message>
        <source>Card numbers</source>
        <translation>Kartennummern</translation>
    </message>
    <message>
        <source>Card contacts</source>
        <translation>Kartenkontakte</translation>
    </message>
    <message>
        <source>Social security numbers</source>
        <translation>Sozialversicherungsnummern</translation>
    </message>
    <message>
        <source>Family driving licences</source>
        <translation>Führerscheine der Familie</translation>
    </message>
    <message>
        <source>Driving licence</source>
        <translation>Führerschein</translation>
    </message>
    <message>
        <source>Motoring club membership</source>
        <translation>Automobilclub-Mitgliedschaft</translation>
    </message>
    <message>
        <source>Policy numbers</source>
        <translation>Policennummern</translation>
    </message>
</context>
<context>
    <name>ProgramFolder</name>
    <message>
        <source>Ostrel now keeps your book in your own data folder, where rebuilding or removing the program cannot touch it:
%1

Moved there from %2:
%3</source>
        <translation>Ostrel bewahrt Ihr Buch jetzt in Ihrem eigenen Datenordner auf, wo das Neubauen oder Entfernen des Programms es nicht berühren kann:
%1

Dorthin verschoben aus %2:
%3</translation>
    </message>
    <message>
        <source>

Left where they were (the data folder has files of these names already): %1</source>
        <translation>

Blieben, wo sie waren (im Datenordner gibt es schon Dateien dieser Namen): %1</translation>
    </message>
    <message>
        <source>%1Your book beside the program in %2 could not be moved (%3); nothing was lost. To keep using it there, create a file named &quot;portable&quot; beside the program.</source>
        <translation>%1Ihr Buch neben dem Programm in %2 konnte nicht verschoben werden (%3); nichts ging verloren. Um es dort weiter zu verwenden, legen Sie neben dem Programm eine Datei namens „portable“ an.</translation>
    </message>
    <message>
        <source>Ostrel found the folder an older version kept your book in:
%1

It was left as it is, because Ostrel&apos;s folders hold files already:
%2
%3

To use the old book, move its files there yourself while Ostrel is closed.</source>
        <translation>Ostrel hat den Ordner gefunden, in dem eine ältere Version Ihr Buch aufbewahrt hat:
%1

Er blieb, wie er ist, weil die Ordner von Ostrel schon Dateien enthalten:
%2
%3

Um das alte Buch zu verwenden, verschieben Sie seine Dateien selbst dorthin, während Ostrel geschlossen ist.</translation>
    </message>
    <message>
        <source>Another copy of Ostrel is still running on your book in %1. Ostrel uses it there this time and moves it to %2 at a later start.</source>
        <translation>Eine andere Ostrel-Instanz läuft noch mit Ihrem Buch in %1. Ostrel verwendet es diesmal dort und verschiebt es bei einem späteren Start nach %2.</translation>
    </message>
    <message>
        <source>Your book in %1 could not be moved to %2 (%3); nothing was lost. Ostrel uses it where it is this time.</source>
        <translation>Ihr Buch in %1 konnte nicht nach %2 verschoben werden (%3); nichts ging verloren. Ostrel verwendet es diesmal dort, wo es ist.</translation>
    </message>
    <message>
        <source>Ostrel now keeps your book in %1 and its settings in %2. They were moved there from %3.</source>
        <translation>Ostrel bewahrt Ihr Buch jetzt in %1 und seine Einstellungen in %2 auf. Sie wurden aus %3 dorthin verschoben.</translation>
    </message>
</context>
<context>
    <name>ProgressDialog</name>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>Stopping...</source>
        <translation>Wird angehalten...</translation>
    </message>
    <message>
        <source>%1 (%2 of %3)</source>
        <translation>%1 (%2 von %3)</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source> The book is unchanged.</source>
        <translation> Das Buch ist unverändert.</translation>
    </message>
    <message>
        <source>%1 is not an encrypted book.</source>
        <translation>%1 ist kein verschlüsseltes Buch.</translation>
    </message>
    <message>
        <source>The header of the encrypted book %1 is damaged; the file cannot be opened.</source>
        <translation>Der Kopf des verschlüsselten Buchs %1 ist beschädigt; die Datei lässt sich nicht öffnen.</translation>
    </message>
    <message>
        <source>The encrypted book %1 is cut short; the file cannot be opened.</source>
        <translation>Das verschlüsselte Buch %1 ist unvollständig; die Datei lässt sich nicht öffnen.</translation>
    </message>
    <message>
        <source>The passphrase is wrong for %1.</source>
        <translation>Die Passphrase für %1 ist falsch.</translation>
    </message>
    <message>
        <source>The encrypted book %1 is damaged; its contents do not pass their check.</source>
        <translation>Das verschlüsselte Buch %1 ist beschädigt; sein Inhalt besteht die Prüfung nicht.</translation>
    </message>
    <message>
        <source>The encrypted book %1 cannot be read.</source>
        <translation>Das verschlüsselte Buch %1 kann nicht gelesen werden.</translation>
    </message>
    <message>
        <source>The key for %1 could not be made.</source>
        <translation>Der Schlüssel für %1 konnte nicht erzeugt werden.</translation>
    </message>
    <message>
        <source>The book cannot be opened: %1</source>
        <translation>Das Buch lässt sich nicht öffnen: %1</translation>
    </message>
    <message>
        <source>&quot;%1&quot; was not added: the disk is full.</source>
        <translation>„%1“ wurde nicht hinzugefügt: Der Datenträger ist voll.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; was not added: the store cannot be written (%2).</source>
        <translation>„%1“ wurde nicht hinzugefügt: Der Speicher ist nicht beschreibbar (%2).</translation>
    </message>
    <message>
        <source>&quot;%1&quot; was not added: %2</source>
        <translation>„%1“ wurde nicht hinzugefügt: %2</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be read: %2</source>
        <translation>„%1“ kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>it is a folder</source>
        <translation>es ist ein Ordner</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is %2 MB, more than the %3 MB an attachment usually has. It would be copied into the book&apos;s folder in full.</source>
        <translation>„%1“ ist %2 MB groß, mehr als die %3 MB, die ein Anhang üblicherweise hat. Die Datei würde vollständig in den Ordner des Buchs kopiert.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; could not be read to the end: %2</source>
        <translation>„%1“ konnte nicht bis zum Ende gelesen werden: %2</translation>
    </message>
    <message>
        <source>&quot;%1&quot; was not added: it was changed or removed while it was being copied.</source>
        <translation>„%1“ wurde nicht hinzugefügt: Die Datei wurde beim Kopieren geändert oder entfernt.</translation>
    </message>
    <message>
        <source>The attachments changed meanwhile; the order was left as it was.</source>
        <translation>Die Anhänge haben sich inzwischen geändert; die Reihenfolge bleibt, wie sie war.</translation>
    </message>
    <message>
        <source>Not an attachment&apos;s name: %1</source>
        <translation>Kein Name eines Anhangs: %1</translation>
    </message>
    <message>
        <source>The attachment is missing from the store: %1</source>
        <translation>Der Anhang fehlt im Speicher: %1</translation>
    </message>
    <message>
        <source>The attachment is encrypted and the book is not open.</source>
        <translation>Der Anhang ist verschlüsselt und das Buch ist nicht geöffnet.</translation>
    </message>
    <message>
        <source>The attachment in the store is damaged: its contents no longer match.</source>
        <translation>Der Anhang im Speicher ist beschädigt: Sein Inhalt stimmt nicht mehr.</translation>
    </message>
    <message>
        <source>There is no private folder for a copy to open.</source>
        <translation>Es gibt keinen privaten Ordner, in dem eine Kopie geöffnet werden kann.</translation>
    </message>
    <message>
        <source>%1 cannot be read: %2</source>
        <translation>%1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>The encrypted copy of %1 did not pass its check; the book is unchanged.</source>
        <translation>Die verschlüsselte Kopie von %1 hat die Prüfung nicht bestanden; das Buch ist unverändert.</translation>
    </message>
    <message>
        <source>%1 is encrypted already.</source>
        <translation>%1 ist bereits verschlüsselt.</translation>
    </message>
    <message>
        <source>An empty passphrase does not protect anything; the book is unchanged.</source>
        <translation>Eine leere Passphrase schützt nichts; das Buch ist unverändert.</translation>
    </message>
    <message>
        <source>%1 is encrypted already; the book is unchanged.</source>
        <translation>%1 ist bereits verschlüsselt; das Buch ist unverändert.</translation>
    </message>
    <message>
        <source>%1 does not pass its check; it is left as it is.</source>
        <translation>%1 besteht die Prüfung nicht; die Datei bleibt, wie sie ist.</translation>
    </message>
    <message>
        <source>The key could not be made (not enough memory?).</source>
        <translation>Der Schlüssel konnte nicht erzeugt werden (zu wenig Speicher?).</translation>
    </message>
    <message>
        <source>The decrypted copy of %1 did not pass its check; the book is unchanged.</source>
        <translation>Die entschlüsselte Kopie von %1 hat die Prüfung nicht bestanden; das Buch ist unverändert.</translation>
    </message>
    <message>
        <source>The new passphrase cannot be used; the book is unchanged.</source>
        <translation>Die neue Passphrase kann nicht verwendet werden; das Buch ist unverändert.</translation>
    </message>
    <message>
        <source>The book %1 is not open.</source>
        <translation>Das Buch %1 ist nicht geöffnet.</translation>
    </message>
    <message>
        <source>The encrypted copy of %1 did not pass its check.</source>
        <translation>Die verschlüsselte Kopie von %1 hat die Prüfung nicht bestanden.</translation>
    </message>
    <message>
        <source>%1 could not be read as a database.</source>
        <translation>%1 konnte nicht als Datenbank gelesen werden.</translation>
    </message>
    <message>
        <source>The book is busy and could not be written yet.</source>
        <translation>Das Buch ist belegt und konnte noch nicht geschrieben werden.</translation>
    </message>
</context>
<context>
    <name>RecordCursor</name>
    <message>
        <source>The change could not be saved.</source>
        <translation>Die Änderung konnte nicht gespeichert werden.</translation>
    </message>
    <message>
        <source>The changes to this record could not be saved; they are still in the fields.</source>
        <translation>Die Änderungen an diesem Eintrag konnten nicht gespeichert werden; sie stehen noch in den Feldern.</translation>
    </message>
    <message>
        <source>A new record could not be added.</source>
        <translation>Ein neuer Eintrag konnte nicht angelegt werden.</translation>
    </message>
    <message>
        <source>Do you want to Delete this Record ?</source>
        <translation>Möchten Sie diesen Eintrag löschen?</translation>
    </message>
    <message>
        <source>The record could not be deleted.</source>
        <translation>Der Eintrag konnte nicht gelöscht werden.</translation>
    </message>
    <message>
        <source>The records could not be read.</source>
        <translation>Die Einträge konnten nicht gelesen werden.</translation>
    </message>
</context>
<context>
    <name>RecordExport</name>
    <message>
        <source>Writing the address cards</source>
        <translation>Die Adresskarten werden geschrieben</translation>
    </message>
    <message>
        <source>There is no category %1.</source>
        <translation>Es gibt keinen Bereich %1.</translation>
    </message>
    <message>
        <source>Writing the records</source>
        <translation>Die Einträge werden geschrieben</translation>
    </message>
    <message>
        <source>%1 could not be written: %2</source>
        <translation>%1 konnte nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>Unknown category: %1</source>
        <translation>Unbekannter Bereich: %1</translation>
    </message>
    <message>
        <source>The folder %1 cannot be made.</source>
        <translation>Der Ordner %1 kann nicht angelegt werden.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; could not be written: %2</source>
        <translation>„%1“ konnte nicht geschrieben werden: %2</translation>
    </message>
</context>
<context>
    <name>RecordNavigator</name>
    <message>
        <source>First record</source>
        <translation>Erster Eintrag</translation>
    </message>
    <message>
        <source>Previous record</source>
        <translation>Voriger Eintrag</translation>
    </message>
    <message>
        <source>Next record</source>
        <translation>Nächster Eintrag</translation>
    </message>
    <message>
        <source>Last record</source>
        <translation>Letzter Eintrag</translation>
    </message>
</context>
<context>
    <name>RecordSearch</name>
    <message>
        <source>The book %1 cannot be found.</source>
        <translation>Das Buch %1 wurde nicht gefunden.</translation>
    </message>
</context>
<context>
    <name>RecordSetModel</name>
    <message>
        <source>The database is not open.</source>
        <translation>Die Datenbank ist nicht geöffnet.</translation>
    </message>
</context>
<context>
    <name>RecordSync</name>
    <message>
        <source>This sync would delete %1 of the %2 %3 %4.

Do you want to delete them? (No keeps them.)</source>
        <translation>Diese Synchronisation würde %1 der %2 %3 %4 löschen.

Möchten Sie sie löschen? (Nein behält sie.)</translation>
    </message>
    <message>
        <source>%1: from the server %2 added, %3 changed, %4 deleted; to the server %5 added, %6 changed, %7 deleted.</source>
        <translation>%1: vom Server %2 hinzugefügt, %3 geändert, %4 gelöscht; zum Server %5 hinzugefügt, %6 geändert, %7 gelöscht.</translation>
    </message>
    <message>
        <source>
Changed on both sides, both versions kept (the server&apos;s as a second record): </source>
        <translation>
Auf beiden Seiten geändert, beide Fassungen behalten (die des Servers als zweiter Eintrag): </translation>
    </message>
    <message>
        <source>
Stopped: what was done before is kept; the next sync goes on from there.</source>
        <translation>
Abgebrochen: Was vorher erledigt war, bleibt erhalten; die nächste Synchronisation macht dort weiter.</translation>
    </message>
    <message>
        <source>The book could not be opened: %1</source>
        <translation>Das Buch konnte nicht geöffnet werden: %1</translation>
    </message>
    <message>
        <source>The sync state could not be kept in the book: %1</source>
        <translation>Der Stand der Synchronisation konnte nicht im Buch gespeichert werden: %1</translation>
    </message>
    <message>
        <source>Asking the server what changed in the %1...</source>
        <translation>Der Server wird gefragt, was sich bei den %1 geändert hat...</translation>
    </message>
    <message>
        <source>The %1 on the server could not be read. %2</source>
        <translation>Die %1 auf dem Server konnten nicht gelesen werden. %2</translation>
    </message>
    <message>
        <source>The address book on the server could not be read. %1</source>
        <translation>Das Adressbuch auf dem Server konnte nicht gelesen werden. %1</translation>
    </message>
    <message>
        <source>Reading %1 changed %2 from the server...</source>
        <translation>%1 geänderte %2 werden vom Server gelesen...</translation>
    </message>
    <message>
        <source>The changed %1 could not be read from the server. %2</source>
        <translation>Die geänderten %1 konnten nicht vom Server gelesen werden. %2</translation>
    </message>
    <message>
        <source>in this book</source>
        <translation>in diesem Buch</translation>
    </message>
    <message>
        <source>on the server</source>
        <translation>auf dem Server</translation>
    </message>
    <message>
        <source>%1 on the server cannot be read or has no name; it was left there.</source>
        <translation>%1 auf dem Server ist unlesbar oder hat keinen Namen; es blieb dort.</translation>
    </message>
    <message>
        <source>A conflicting record could not be kept.</source>
        <translation>Ein widersprüchlicher Eintrag konnte nicht behalten werden.</translation>
    </message>
    <message>
        <source>A record could not be updated.</source>
        <translation>Ein Eintrag konnte nicht aktualisiert werden.</translation>
    </message>
    <message>
        <source>A record could not be added.</source>
        <translation>Ein Eintrag konnte nicht hinzugefügt werden.</translation>
    </message>
    <message>
        <source>The server&apos;s changes could not be saved in the book; it is as it was. %1</source>
        <translation>Die Änderungen des Servers konnten nicht im Buch gespeichert werden; es ist, wie es war. %1</translation>
    </message>
    <message>
        <source>The server&apos;s changes could not be saved in the book. %1</source>
        <translation>Die Änderungen des Servers konnten nicht im Buch gespeichert werden. %1</translation>
    </message>
    <message>
        <source>The %1 could not be given their UIDs. %2</source>
        <translation>Die %1 konnten ihre UIDs nicht erhalten. %2</translation>
    </message>
    <message>
        <source>%1 was changed on the server meanwhile; the next sync takes it up.</source>
        <translation>%1 wurde inzwischen auf dem Server geändert; die nächste Synchronisation übernimmt es.</translation>
    </message>
    <message>
        <source>The server stopped taking the %1. %2</source>
        <translation>Der Server hat aufgehört, die %1 anzunehmen. %2</translation>
    </message>
    <message>
        <source>The server refused %1: %2</source>
        <translation>Der Server hat %1 abgelehnt: %2</translation>
    </message>
    <message>
        <source>A record deleted here was changed on the server; it is kept there.</source>
        <translation>Ein hier gelöschter Eintrag wurde auf dem Server geändert; dort bleibt er erhalten.</translation>
    </message>
    <message>
        <source>The server stopped taking the deletions. %1</source>
        <translation>Der Server hat aufgehört, die Löschungen anzunehmen. %1</translation>
    </message>
    <message>
        <source>The server refused a deletion: %1</source>
        <translation>Der Server hat eine Löschung abgelehnt: %1</translation>
    </message>
    <message>
        <source>addresses</source>
        <translation>Adressen</translation>
    </message>
    <message>
        <source>dates</source>
        <translation>Termine</translation>
    </message>
    <message>
        <source>Sending %1 of %2 %3...</source>
        <translation>%1 von %2 %3 werden gesendet...</translation>
    </message>
</context>
<context>
    <name>RecordTableModel</name>
    <message>
        <source>The table %1 is missing from the records database.</source>
        <translation>Die Tabelle %1 fehlt in der Datenbank.</translation>
    </message>
    <message>
        <source>There is no current record.</source>
        <translation>Es gibt keinen aktuellen Eintrag.</translation>
    </message>
    <message>
        <source>The record no longer exists in the table %1.</source>
        <translation>Der Eintrag ist in der Tabelle %1 nicht mehr vorhanden.</translation>
    </message>
</context>
<context>
    <name>Schema</name>
    <message>
        <source>%1 already exists.</source>
        <translation>%1 ist bereits vorhanden.</translation>
    </message>
</context>
<context>
    <name>ScreenDefinitions</name>
    <message>
        <source>Service</source>
        <translation>Dienst</translation>
    </message>
    <message>
        <source>Bankcards</source>
        <translation>Bankkarten</translation>
    </message>
    <message>
        <source>Company Name</source>
        <translation>Firmenname</translation>
    </message>
    <message>
        <source>Card Number</source>
        <translation>Kartennummer</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Contact</source>
        <translation>Kontakt</translation>
    </message>
    <message>
        <source>Use this section to record your bank card contact information. In the event of your cards being stolen this list will be invaluable.</source>
        <translation>Hier halten Sie die Kontaktdaten zu Ihren Bankkarten fest. Werden Ihre Karten gestohlen, ist diese Liste Gold wert.</translation>
    </message>
    <message>
        <source>Quick Reference</source>
        <translation>Schnellübersicht</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Phone</source>
        <translation>Telefon</translation>
    </message>
    <message>
        <source>Use this section to record all of the services applicable to your situation. Use duplicate Service Names for Doctors, Schools or Emergency entries etc.</source>
        <translation>Hier halten Sie alle Dienste fest, die für Sie wichtig sind. Für Ärzte, Schulen, Notfälle usw. dürfen Dienstnamen mehrfach vorkommen.</translation>
    </message>
    <message>
        <source>Restaurants</source>
        <translation>Restaurants</translation>
    </message>
    <message>
        <source>Comments</source>
        <translation>Bemerkungen</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>Adresse</translation>
    </message>
    <message>
        <source>Use this section to record information regarding restaurant experiences. You can add your recommendations to the comments section.</source>
        <translation>Hier halten Sie Ihre Erfahrungen mit Restaurants fest. Empfehlungen können Sie unter Bemerkungen eintragen.</translation>
    </message>
    <message>
        <source>Emergency</source>
        <translation>Notfall</translation>
    </message>
    <message>
        <source>Specialty</source>
        <translation>Fachgebiet</translation>
    </message>
    <message>
        <source>Use this section to record contact information for EMERGENCY services</source>
        <translation>Hier halten Sie die Kontaktdaten der NOTFALLDIENSTE fest</translation>
    </message>
    <message>
        <source>Family</source>
        <translation>Familie</translation>
    </message>
    <message>
        <source>Medications</source>
        <translation>Medikamente</translation>
    </message>
    <message>
        <source>Immunizations</source>
        <translation>Impfungen</translation>
    </message>
    <message>
        <source>Date of Birth</source>
        <translation>Geburtsdatum</translation>
    </message>
    <message>
        <source>Social Security Number</source>
        <translation>Sozialversicherungsnr.</translation>
    </message>
    <message>
        <source>Blood Type</source>
        <translation>Blutgruppe</translation>
    </message>
    <message>
        <source>Drivers Licence Number</source>
        <translation>Führerscheinnummer</translation>
    </message>
    <message>
        <source>Allergies</source>
        <translation>Allergien</translation>
    </message>
    <message>
        <source>Use this section to record your families information. This imformation is an invaluable reference source in the book.</source>
        <translation>Hier halten Sie die Angaben zu Ihrer Familie fest. Im Buch sind sie ein unschätzbares Nachschlagewerk.</translation>
    </message>
    <message>
        <source>Insurance</source>
        <translation>Versicherungen</translation>
    </message>
    <message>
        <source>Insurance Type</source>
        <translation>Versicherungsart</translation>
    </message>
    <message>
        <source>Agent</source>
        <translation>Vertreter</translation>
    </message>
    <message>
        <source>Policy Number</source>
        <translation>Policennummer</translation>
    </message>
    <message>
        <source>Policy Dates</source>
        <translation>Laufzeit</translation>
    </message>
    <message>
        <source>Customer Service</source>
        <translation>Kundendienst</translation>
    </message>
    <message>
        <source>Use this section to record all contact information for your insurance policies.</source>
        <translation>Hier halten Sie alle Kontaktdaten zu Ihren Versicherungen fest.</translation>
    </message>
    <message>
        <source>Warranty</source>
        <translation>Garantie</translation>
    </message>
    <message>
        <source>Name/Make</source>
        <translation>Name/Marke</translation>
    </message>
    <message>
        <source>Model</source>
        <translation>Modell</translation>
    </message>
    <message>
        <source>Date Purchased</source>
        <translation>Kaufdatum</translation>
    </message>
    <message>
        <source>Warranty Expiry Date</source>
        <translation>Garantie bis</translation>
    </message>
    <message>
        <source>Telephone</source>
        <translation>Telefon</translation>
    </message>
    <message>
        <source>Use this section to record all of your warranty information.</source>
        <translation>Hier halten Sie alle Angaben zu Ihren Garantien fest.</translation>
    </message>
    <message>
        <source>Ostrel - Other</source>
        <translation>Ostrel – Sonstiges</translation>
    </message>
    <message>
        <source>Use this section to record any other information not covered by the fixed categories.</source>
        <translation>Hier halten Sie alles fest, was in keinen der festen Bereiche passt.</translation>
    </message>
    <message>
        <source>Dates by Month</source>
        <translation>Termine nach Monat</translation>
    </message>
    <message>
        <source>Addresses</source>
        <translation>Adressen</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>Auto</translation>
    </message>
    <message>
        <source>Other</source>
        <translation>Sonstiges</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>E-Mail</translation>
    </message>
    <message>
        <source>Home Phone</source>
        <translation>Telefon privat</translation>
    </message>
    <message>
        <source>Work Phone</source>
        <translation>Telefon dienstlich</translation>
    </message>
    <message>
        <source>Cell Phone</source>
        <translation>Mobiltelefon</translation>
    </message>
    <message>
        <source>Fax</source>
        <translation>Fax</translation>
    </message>
    <message>
        <source>Occasion</source>
        <translation>Anlass</translation>
    </message>
</context>
<context>
    <name>SecurityFrame</name>
    <message>
        <source>The new passphrase:</source>
        <translation>Die neue Passphrase:</translation>
    </message>
    <message>
        <source>An empty passphrase does not protect anything.</source>
        <translation>Eine leere Passphrase schützt nichts.</translation>
    </message>
    <message>
        <source>The new passphrase once more:</source>
        <translation>Die neue Passphrase noch einmal:</translation>
    </message>
    <message>
        <source>The two passphrases differ; nothing was changed.</source>
        <translation>Die beiden Passphrasen unterscheiden sich; nichts wurde geändert.</translation>
    </message>
    <message>
        <source>Nothing was changed.</source>
        <translation>Nichts wurde geändert.</translation>
    </message>
    <message>
        <source> Security </source>
        <translation> Sicherheit </translation>
    </message>
    <message>
        <source>&amp;Encrypt the book...</source>
        <translation>Buch &amp;verschlüsseln...</translation>
    </message>
    <message>
        <source>C&amp;hange passphrase...</source>
        <translation>Passphrase ä&amp;ndern...</translation>
    </message>
    <message>
        <source>&amp;Stop encrypting...</source>
        <translation>Verschlüsselung &amp;beenden...</translation>
    </message>
    <message>
        <source>&amp;Remember the passphrase in the desktop&apos;s secret store</source>
        <translation>Passphrase im Schlüsselbund des Desktops &amp;merken</translation>
    </message>
    <message>
        <source>The book is encrypted: it opens only with its passphrase.</source>
        <translation>Das Buch ist verschlüsselt: Es öffnet sich nur mit seiner Passphrase.</translation>
    </message>
    <message>
        <source>The book is not encrypted.</source>
        <translation>Das Buch ist nicht verschlüsselt.</translation>
    </message>
    <message>
        <source>The passphrase of the book, to remember:</source>
        <translation>Die Passphrase des Buchs, zum Merken:</translation>
    </message>
    <message>
        <source>The passphrase is wrong; nothing was remembered.</source>
        <translation>Die Passphrase ist falsch; nichts wurde gespeichert.</translation>
    </message>
    <message>
        <source>The desktop&apos;s secret store cannot be reached; nothing was remembered.</source>
        <translation>Der Schlüsselbund des Desktops ist nicht erreichbar; nichts wurde gespeichert.</translation>
    </message>
    <message>
        <source>The book is encrypted. Keep the passphrase safe: without it the book cannot be opened.</source>
        <translation>Das Buch ist verschlüsselt. Bewahren Sie die Passphrase gut auf: Ohne sie lässt sich das Buch nicht öffnen.</translation>
    </message>
    <message>
        <source>The present passphrase:</source>
        <translation>Die jetzige Passphrase:</translation>
    </message>
    <message>
        <source>The passphrase is changed.</source>
        <translation>Die Passphrase ist geändert.</translation>
    </message>
    <message>
        <source>Store the book without encryption? Anyone who can read its file can then read your records.</source>
        <translation>Das Buch unverschlüsselt speichern? Dann kann jeder, der die Datei lesen kann, Ihre Einträge lesen.</translation>
    </message>
    <message>
        <source>The passphrase of the book:</source>
        <translation>Die Passphrase des Buchs:</translation>
    </message>
    <message>
        <source>The book is no longer encrypted.</source>
        <translation>Das Buch ist nicht mehr verschlüsselt.</translation>
    </message>
</context>
<context>
    <name>ServiceSeeding</name>
    <message>
        <source>The services could not be written to the database.</source>
        <translation>Die Dienste konnten nicht in die Datenbank geschrieben werden.</translation>
    </message>
</context>
<context>
    <name>SetupDialog</name>
    <message>
        <source>Your household records, ready when you need them.
Print them as one booklet and keep it where the family can find it.</source>
        <translation>Ihre Haushaltsunterlagen, griffbereit, wenn Sie sie brauchen.
Drucken Sie sie als Heft und legen Sie es dorthin, wo die Familie es findet.</translation>
    </message>
    <message>
        <source>Setup</source>
        <translation>Einrichtung</translation>
    </message>
    <message>
        <source> Ostrel Startup </source>
        <translation> Start von Ostrel </translation>
    </message>
    <message>
        <source>Please tick if you would like the Prompt Screen to appear on program startup: </source>
        <translation>Ankreuzen, wenn beim Programmstart das Auswahlmenü erscheinen soll: </translation>
    </message>
    <message>
        <source>Please tick if you would like the Calendar to appear on startup</source>
        <translation>Ankreuzen, wenn beim Start der Kalender erscheinen soll</translation>
    </message>
    <message>
        <source>Please tick if you would like the Startup Screen to appear each time Ostrel loads</source>
        <translation>Ankreuzen, wenn bei jedem Start von Ostrel das Startbild erscheinen soll</translation>
    </message>
    <message>
        <source>Please tick if you would like the screen Maximized when Ostrel startsup</source>
        <translation>Ankreuzen, wenn das Fenster beim Start von Ostrel maximiert sein soll</translation>
    </message>
    <message>
        <source>Please tick if you would like a desktop notice of what runs out soon, at startup and daily</source>
        <translation>Ankreuzen, wenn der Desktop beim Start und täglich meldet, was bald abläuft</translation>
    </message>
    <message>
        <source> Shortcuts </source>
        <translation> Verknüpfungen </translation>
    </message>
    <message>
        <source>Please tick if you would like a Ostrel Shortcut in Startup Folder (recommended)</source>
        <translation>Ankreuzen für eine Ostrel-Verknüpfung im Autostart-Ordner (empfohlen)</translation>
    </message>
    <message>
        <source>Please tick if you would like a Ostrel Shortcut on Desktop (recommended)</source>
        <translation>Ankreuzen für eine Ostrel-Verknüpfung auf dem Desktop (empfohlen)</translation>
    </message>
    <message>
        <source> Formats  </source>
        <translation> Formate  </translation>
    </message>
    <message>
        <source>Date Display Format</source>
        <translation>Datumsformat</translation>
    </message>
    <message>
        <source>Email Client Used</source>
        <translation>Verwendetes E-Mail-Programm</translation>
    </message>
    <message>
        <source>Mail server</source>
        <translation>Mailserver</translation>
    </message>
    <message>
        <source> Contacts </source>
        <translation> Kontakte </translation>
    </message>
    <message>
        <source>Contacts &amp;folder</source>
        <translation>&amp;Kontakteordner</translation>
    </message>
    <message>
        <source>The folder of vCard files (*.vcf) that the Addresses and Dates by Month screens import from</source>
        <translation>Der Ordner mit vCard-Dateien (*.vcf), aus dem die Ansichten Adressen und Termine nach Monat importieren</translation>
    </message>
    <message>
        <source>Contacts folder</source>
        <translation>Kontakteordner</translation>
    </message>
    <message>
        <source>C&amp;hoose...</source>
        <translation>&amp;Wählen...</translation>
    </message>
    <message>
        <source>Choose the contacts folder</source>
        <translation>Den Kontakteordner wählen</translation>
    </message>
    <message>
        <source>Your Setup choices could not be saved: the settings file
%1
cannot be written.</source>
        <translation>Ihre Einstellungen konnten nicht gespeichert werden: Die Einstellungsdatei
%1
ist nicht beschreibbar.</translation>
    </message>
</context>
<context>
    <name>SmtpSender</name>
    <message>
        <source>
The server said: </source>
        <translation>
Der Server sagte: </translation>
    </message>
    <message>
        <source>Connecting to the mail server...</source>
        <translation>Verbindung zum Mailserver wird aufgebaut...</translation>
    </message>
    <message>
        <source>Waiting for the mail server to accept the message...</source>
        <translation>Warten, bis der Mailserver die Nachricht annimmt...</translation>
    </message>
    <message>
        <source>The mail server &quot;%1&quot; is not a server name.</source>
        <translation>Der Mailserver „%1“ ist kein Servername.</translation>
    </message>
    <message>
        <source>The mail library cannot be started.</source>
        <translation>Die Mail-Bibliothek kann nicht gestartet werden.</translation>
    </message>
    <message>
        <source>Sending was cancelled.</source>
        <translation>Das Senden wurde abgebrochen.</translation>
    </message>
</context>
<context>
    <name>SplashWindow</name>
    <message>
        <source>Your immediate Ostrel source </source>
        <translation>Ihre Ostrel-Quelle für alle Fälle </translation>
    </message>
    <message>
        <source> Build #%1</source>
        <translation> Build Nr. %1</translation>
    </message>
</context>
<context>
    <name>Startup</name>
    <message>
        <source>The records database %1 is missing, but a copy of it that a restore set aside was found:
%2 (last changed %3).

Yes puts that copy back in place.
No starts with a new, empty book (the copy stays where it is).
Cancel ends the program without changing anything.</source>
        <translation>Die Datenbank %1 fehlt, aber eine Kopie, die eine Wiederherstellung beiseitegelegt hat, wurde gefunden:
%2 (zuletzt geändert %3).

Ja legt diese Kopie zurück an ihren Platz.
Nein beginnt mit einem neuen, leeren Buch (die Kopie bleibt, wo sie ist).
Abbrechen beendet das Programm, ohne etwas zu ändern.</translation>
    </message>
    <message>
        <source>%1 could not be put back: %2</source>
        <translation>%1 konnte nicht zurückgelegt werden: %2</translation>
    </message>
    <message>
        <source>Other users of this computer can read these parts of your book:

%1

Ostrel leaves them as they are. To keep them to yourself, give the folder the mode 0700 and the files 0600, for example:
chmod 700 FOLDER
chmod 600 FILE

This is said only once.</source>
        <translation>Andere Benutzer dieses Computers können diese Teile Ihres Buchs lesen:

%1

Ostrel lässt sie, wie sie sind. Um sie für sich zu behalten, geben Sie dem Ordner den Modus 0700 und den Dateien 0600, zum Beispiel:
chmod 700 ORDNER
chmod 600 DATEI

Dieser Hinweis erscheint nur einmal.</translation>
    </message>
    <message>
        <source>A book from an older version of Ostrel lies beside the program, in
%1

Ostrel uses the book in
%2
and leaves the other one as it is. To open it, start Ostrel with
ostrel --home &quot;%1&quot;

This is said only once.</source>
        <translation>Neben dem Programm liegt ein Buch einer älteren Ostrel-Version, in
%1

Ostrel verwendet das Buch in
%2
und lässt das andere, wie es ist. Um es zu öffnen, starten Sie Ostrel mit
ostrel --home &quot;%1&quot;

Dieser Hinweis erscheint nur einmal.</translation>
    </message>
    <message>
        <source>

The file is kept as it is; nothing was changed.</source>
        <translation>

Die Datei bleibt, wie sie ist; nichts wurde geändert.</translation>
    </message>
    <message>
        <source>Checking the records database</source>
        <translation>Die Datenbank wird geprüft</translation>
    </message>
    <message>
        <source>Checking the passwords database</source>
        <translation>Die Passwortdatenbank wird geprüft</translation>
    </message>
</context>
<context>
    <name>SyncBook</name>
    <message>
        <source>No sync server is set up.</source>
        <translation>Es ist kein Synchronisationsserver eingerichtet.</translation>
    </message>
    <message>
        <source>The book could not be backed up, so it was not synced. %1</source>
        <translation>Das Buch konnte nicht gesichert werden und wurde daher nicht synchronisiert. %1</translation>
    </message>
</context>
<context>
    <name>SyncFrame</name>
    <message>
        <source>Make a new one</source>
        <translation>Neu anlegen</translation>
    </message>
    <message>
        <source> Sync </source>
        <translation> Synchronisation </translation>
    </message>
    <message>
        <source>&amp;Server</source>
        <translation>Se&amp;rver</translation>
    </message>
    <message>
        <source>&amp;User</source>
        <translation>Ben&amp;utzer</translation>
    </message>
    <message>
        <source>kept in the desktop&apos;s secret store</source>
        <translation>im Schlüsselbund des Desktops aufbewahrt</translation>
    </message>
    <message>
        <source>&amp;Password</source>
        <translation>&amp;Passwort</translation>
    </message>
    <message>
        <source>&amp;Find address books and calendars</source>
        <translation>Adressbücher und Kalender &amp;finden</translation>
    </message>
    <message>
        <source>&amp;Address book</source>
        <translation>&amp;Adressbuch</translation>
    </message>
    <message>
        <source>&amp;Calendar</source>
        <translation>Ka&amp;lender</translation>
    </message>
    <message>
        <source>Sync when the program &amp;starts</source>
        <translation>Beim Programm&amp;start synchronisieren</translation>
    </message>
    <message>
        <source>never</source>
        <translation>nie</translation>
    </message>
    <message>
        <source>Sync &amp;every (minutes)</source>
        <translation>S&amp;ynchronisieren alle (Minuten)</translation>
    </message>
    <message>
        <source>The password could not be kept in the desktop&apos;s secret store. %1</source>
        <translation>Das Passwort konnte nicht im Schlüsselbund des Desktops aufbewahrt werden. %1</translation>
    </message>
    <message>
        <source>Asking the server...</source>
        <translation>Der Server wird gefragt...</translation>
    </message>
    <message>
        <source>%1 address books and %2 calendars found.</source>
        <translation>%1 Adressbücher und %2 Kalender gefunden.</translation>
    </message>
    <message>
        <source>No sync server is set up: enter one in Setup, on the Sync tab.</source>
        <translation>Es ist kein Synchronisationsserver eingerichtet: Tragen Sie einen in der Einrichtung ein, im Bereich Synchronisation.</translation>
    </message>
    <message>
        <source>Sync</source>
        <translation>Synchronisation</translation>
    </message>
    <message>
        <source>No password is kept for %1. Enter it in Setup, on the Sync tab. %2</source>
        <translation>Für %1 ist kein Passwort aufbewahrt. Tragen Sie es in der Einrichtung ein, im Bereich Synchronisation. %2</translation>
    </message>
    <message>
        <source>Syncing the book with %1...</source>
        <translation>Das Buch wird mit %1 synchronisiert...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>The sync failed: %1

%2</source>
        <translation>Die Synchronisation ist fehlgeschlagen: %1

%2</translation>
    </message>
</context>
<context>
    <name>TextFormatMenu</name>
    <message>
        <source>Format</source>
        <translation>Format</translation>
    </message>
    <message>
        <source>C&amp;lear</source>
        <translation>&amp;Leeren</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Ausschneiden</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Einfügen</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Rückgängig</translation>
    </message>
    <message>
        <source>Font General</source>
        <translation>Schrift allgemein</translation>
    </message>
    <message>
        <source>Font Colour</source>
        <translation>Schriftfarbe</translation>
    </message>
    <message>
        <source>Font Bold</source>
        <translation>Schrift fett</translation>
    </message>
    <message>
        <source>Font Normal</source>
        <translation>Schrift normal</translation>
    </message>
    <message>
        <source>Set as Wallpaper</source>
        <translation>Als Hintergrundbild festlegen</translation>
    </message>
    <message>
        <source>Choose a font</source>
        <translation>Eine Schrift wählen</translation>
    </message>
    <message>
        <source>Clipboard contains unknown data type!</source>
        <translation>Die Zwischenablage enthält Daten unbekannter Art!</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
</context>
<context>
    <name>Upgrade</name>
    <message>
        <source>The database is currently in use by someone else and cannot be updated, find out who else is running the program and get them to close it.</source>
        <translation>Die Datenbank wird gerade von jemand anderem verwendet und kann nicht aktualisiert werden. Finden Sie heraus, wer das Programm noch verwendet, und bitten Sie darum, es zu schließen.</translation>
    </message>
    <message>
        <source>Click on retry to try again or cancel to abort the update and close the program.</source>
        <translation>Klicken Sie auf Wiederholen, um es erneut zu versuchen, oder auf Abbrechen, um die Aktualisierung abzubrechen und das Programm zu schließen.</translation>
    </message>
    <message>
        <source>
You have encountered a database construction error</source>
        <translation>
Es ist ein Fehler im Aufbau der Datenbank aufgetreten</translation>
    </message>
    <message>
        <source>%1 could not be moved aside: %2</source>
        <translation>%1 konnte nicht beiseitegelegt werden: %2</translation>
    </message>
    <message>
        <source>The database %1 is read-only, so it cannot be brought up to date for this version of Ostrel. Nothing in it has been changed.

Make the file writable and start Ostrel again to update it.</source>
        <translation>Die Datenbank %1 ist schreibgeschützt und kann daher nicht für diese Ostrel-Version aktualisiert werden. Nichts darin wurde geändert.

Machen Sie die Datei beschreibbar und starten Sie Ostrel erneut, um sie zu aktualisieren.</translation>
    </message>
    <message>
        <source>%1 could not be written: %2</source>
        <translation>%1 konnte nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>%1 could not be copied: %2</source>
        <translation>%1 konnte nicht kopiert werden: %2</translation>
    </message>
    <message>
        <source>Rebuilding the tables</source>
        <translation>Die Tabellen werden neu aufgebaut</translation>
    </message>
    <message>
        <source>The version could not be written.</source>
        <translation>Die Version konnte nicht geschrieben werden.</translation>
    </message>
    <message>
        <source>The rebuilt database did not pass its check.</source>
        <translation>Die neu aufgebaute Datenbank hat die Prüfung nicht bestanden.</translation>
    </message>
    <message>
        <source>Database was corrupted beyond repair.
A backup has been found dated: %1
Would you like to restore this copy?</source>
        <translation>Die Datenbank ist irreparabel beschädigt.
Eine Sicherung vom %1 wurde gefunden.
Möchten Sie diese Kopie wiederherstellen?</translation>
    </message>
    <message>
        <source>Database was corrupted beyond repair and should be recreated.
If you have a backup you should restore the file: %1

Would you like to create a new database?</source>
        <translation>Die Datenbank ist irreparabel beschädigt und sollte neu angelegt werden.
Wenn Sie eine Sicherung haben, stellen Sie die Datei wieder her: %1

Möchten Sie eine neue Datenbank anlegen?</translation>
    </message>
    <message>
        <source>The file %1 is not an Ostrel database: it holds the tables of another program (%2).
It can be moved aside under the name %3 and a new, empty database made in its place.

Would you like to create a new database?</source>
        <translation>Die Datei %1 ist keine Ostrel-Datenbank: Sie enthält die Tabellen eines anderen Programms (%2).
Sie kann unter dem Namen %3 beiseitegelegt und an ihrer Stelle eine neue, leere Datenbank angelegt werden.

Möchten Sie eine neue Datenbank anlegen?</translation>
    </message>
    <message>
        <source>The encrypted book %1 does not pass its check or is of an older version. It is kept as it is; nothing was changed.</source>
        <translation>Das verschlüsselte Buch %1 besteht die Prüfung nicht oder stammt aus einer älteren Version. Es bleibt, wie es ist; nichts wurde geändert.</translation>
    </message>
    <message>
        <source>Compacting the records database</source>
        <translation>Die Datenbank wird komprimiert</translation>
    </message>
</context>
<context>
    <name>VCard</name>
    <message>
        <source>card %1 has no END:VCARD</source>
        <translation>Karte %1 hat kein END:VCARD</translation>
    </message>
    <message>
        <source>version %1 is not known</source>
        <translation>Version %1 ist unbekannt</translation>
    </message>
    <message>
        <source>card %1: a line that cannot be read was left out (&quot;%2&quot;)</source>
        <translation>Karte %1: Eine unlesbare Zeile wurde weggelassen („%2“)</translation>
    </message>
</context>
</TS>
