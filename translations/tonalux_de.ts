<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="fr">
<context>
    <name>AnalyseCommand</name>
    <message>
        <source>tonalux : « %1 » : %2
</source>
        <translation>tonalux: „%1“: %2
</translation>
    </message>
    <message>
        <source>image non dessinée, le premier fichier n&apos;a pas pu être analysé</source>
        <translation>Bild nicht gezeichnet, die erste Datei konnte nicht analysiert werden</translation>
    </message>
    <message>
        <source>fondamentale</source>
        <translation>Grundfrequenz</translation>
    </message>
    <message>
        <source>pic dominant</source>
        <translation>stärkster Peak</translation>
    </message>
    <message>
        <source>écriture de l&apos;image impossible</source>
        <translation>das Bild kann nicht geschrieben werden</translation>
    </message>
    <message>
        <source>disque plein</source>
        <translation>Datenträger voll</translation>
    </message>
    <message>
        <source>taille limite atteinte</source>
        <translation>Größenbegrenzung erreicht</translation>
    </message>
    <message>
        <source>écriture impossible</source>
        <translation>Schreiben nicht möglich</translation>
    </message>
    <message>
        <source>tonalux : sortie standard : le tableau n&apos;a pas pu être écrit (%1)
</source>
        <translation>tonalux: Standardausgabe: Die Tabelle konnte nicht geschrieben werden (%1)
</translation>
    </message>
    <message>
        <source>notes tenues</source>
        <translation>gehaltene Töne</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>valeur manquante après « %1 »</source>
        <translation>fehlender Wert nach „%1“</translation>
    </message>
    <message>
        <source>« %1 » ne sert qu&apos;avec --analyse</source>
        <translation>„%1“ gilt nur zusammen mit --analyse</translation>
    </message>
    <message>
        <source>lecture inconnue « %1 » (peak ou fundamental)</source>
        <translation>unbekannte Lesart „%1“ (peak oder fundamental)</translation>
    </message>
    <message>
        <source>--plot demande le nom de l&apos;image à écrire</source>
        <translation>--plot braucht den Namen des zu schreibenden Bildes</translation>
    </message>
    <message>
        <source>aucun fichier à analyser</source>
        <translation>keine Datei zu analysieren</translation>
    </message>
    <message>
        <source>Utilisation : tonalux [--help | --version]
              tonalux --analyse [--reading=peak|fundamental]
                      [--plot=IMAGE.png] FICHIER...

Tonalux écoute l&apos;entrée son par défaut, trouve la fréquence la plus forte
de ce qu&apos;il entend et la montre en musique et en couleur : fréquence, note,
portée, clavier. Sans option, il ouvre sa fenêtre.

  -h, --help   affiche cette aide et quitte
  --version    affiche la version et quitte
  --analyse    analyse des fichiers son (WAV, FLAC, Ogg, Opus, MP3...)
               sans fenêtre ni écran, comme la fenêtre analyserait le
               même son entendu, et écrit sur la sortie standard un
               tableau séparé par des tabulations, une ligne par
               fenêtre d&apos;analyse : fichier, début (s), fréquence (Hz,
               0 sans estimation), note (« LA  3 », « --- »), écart en
               cents (vide sans note)
  --reading=peak|fundamental
               la lecture de l&apos;analyse : le pic dominant ou la
               fondamentale (par défaut, celle des réglages)
  --plot=IMAGE.png
               dessine aussi la hauteur du premier fichier au fil du
               temps, avec l&apos;écart en cents, dans l&apos;image PNG nommée

L&apos;analyse prend les réglages de Tonalux.ini (fréquence d&apos;échantillonnage,
fenêtre, bande, amortissement, correction, lecture, couleur, diapason,
tempérament, transposition) et n&apos;écrit jamais ce fichier. Elle se
termine par 0 si tout a été analysé, 1 si un fichier n&apos;a pas pu l&apos;être
(la raison est écrite sur l&apos;erreur standard), 2 si la ligne de commande
est fautive.

Les réglages (Tonalux.ini) et l&apos;export du spectre (Spectre.xls) sont
écrits à côté du programme ou, s&apos;il est installé dans le système
(/usr/bin) ou que ce dossier est protégé en écriture, dans le dossier
de configuration de l&apos;utilisateur (en général ~/.config/Tonalux).
Les options de Qt, comme -platform, sont acceptées.
Voir aussi : man tonalux
</source>
        <translation>Aufruf: tonalux [--help | --version]
        tonalux --analyse [--reading=peak|fundamental]
                [--plot=BILD.png] DATEI...

Tonalux hört auf den Standard-Toneingang, findet die stärkste Frequenz
dessen, was es hört, und zeigt sie als Musik und als Farbe: Frequenz,
Note, Notensystem, Klaviatur. Ohne Option öffnet es sein Fenster.

  -h, --help   diese Hilfe anzeigen und beenden
  --version    die Version anzeigen und beenden
  --analyse    Tondateien (WAV, FLAC, Ogg, Opus, MP3...) ohne Fenster und
               ohne Bildschirm analysieren, so wie das Fenster denselben
               Klang analysieren würde, und auf die Standardausgabe eine
               durch Tabulatoren getrennte Tabelle schreiben, eine Zeile
               je Analysefenster: Datei, Beginn (s), Frequenz (Hz, 0 ohne
               Schätzung), Note („A4“, „---“), Abweichung in Cent (leer
               ohne Note)
  --reading=peak|fundamental
               was die Analyse liest: den stärksten Peak oder die
               Grundfrequenz (standardmäßig die der Einstellungen)
  --plot=BILD.png
               zeichnet außerdem die Tonhöhe der ersten Datei im Verlauf
               der Zeit, mit der Abweichung in Cent, in das genannte
               PNG-Bild

Die Analyse verwendet die Einstellungen aus Tonalux.ini (Abtastrate,
Fenster, Frequenzband, Glättung, Korrektur, Lesart, Farbe, Kammerton,
Stimmung, Transposition, Notennamen) und schreibt diese Datei nie. Sie
endet mit 0, wenn alles analysiert wurde, mit 1, wenn eine Datei nicht
analysiert werden konnte (der Grund steht in der Standardfehlerausgabe),
und mit 2, wenn die Befehlszeile fehlerhaft ist.

Die Einstellungen (Tonalux.ini) und der Spektrum-Export (Spectre.xls)
werden neben dem Programm gespeichert oder, wenn es im System installiert
ist (/usr/bin) oder dieser Ordner schreibgeschützt ist, im
Konfigurationsordner des Benutzers (meist ~/.config/Tonalux).
Die Optionen von Qt, etwa -platform, werden akzeptiert.
Siehe auch: man tonalux
</translation>
    </message>
    <message>
        <source>tonalux : option inconnue « %1 »
</source>
        <translation>tonalux: unbekannte Option „%1“
</translation>
    </message>
    <message>
        <source>tonalux : argument inattendu « %1 »
</source>
        <translation>tonalux: unerwartetes Argument „%1“
</translation>
    </message>
    <message>
        <source>Essayez « tonalux --help » pour en savoir plus.
</source>
        <translation>„tonalux --help“ gibt weitere Auskunft.
</translation>
    </message>
    <message>
        <source>
  --analyse --notes
               une ligne par note tenue au lieu d&apos;une par fenêtre :
               fichier, début (s), durée (s), note, écart médian en
               cents, vitesse (Hz) et amplitude (cents) du vibrato
               (vides sans vibrato) ; la hauteur y est suivie toutes
               les 10 ms au plus, et --plot la dessine
</source>
        <translation>
  --analyse --notes
               eine Zeile je gehaltenem Ton statt je Fenster: Datei,
               Beginn (s), Dauer (s), Note, mittlere Abweichung (Median)
               in Cent, Vibratofrequenz (Hz) und -umfang (Cent) (leer
               ohne Vibrato); die Tonhöhe wird dabei mindestens alle
               10 ms verfolgt, und --plot zeichnet sie
</translation>
    </message>
</context>
<context>
    <name>Header</name>
    <message>
        <source>corde %1</source>
        <translation>Saite %1</translation>
    </message>
</context>
<context>
    <name>HelpView</name>
    <message>
        <source>Fermer</source>
        <translation>Schließen</translation>
    </message>
</context>
<context>
    <name>InstrumentFile</name>
    <message>
        <source>Le fichier d&apos;instrument « %1 » n&apos;est pas un fichier texte.</source>
        <translation>Die Instrumentdatei „%1“ ist keine Textdatei.</translation>
    </message>
    <message>
        <source>Ligne %2 du fichier d&apos;instrument « %1 » : une treizième corde ; un instrument en a 12 au plus.</source>
        <translation>Zeile %2 der Instrumentdatei „%1“: eine dreizehnte Saite; ein Instrument hat höchstens 12.</translation>
    </message>
    <message>
        <source>Ligne %2 du fichier d&apos;instrument « %1 » : la note « %3 » est hors de la plage des cordes, de 20 Hz à 5 kHz.</source>
        <translation>Zeile %2 der Instrumentdatei „%1“: Die Note „%3“ liegt außerhalb des Bereichs der Saiten, 20 Hz bis 5 kHz.</translation>
    </message>
    <message>
        <source>Ligne %2 du fichier d&apos;instrument « %1 » : la fréquence « %3 » est hors de la plage des cordes, de 20 Hz à 5 kHz.</source>
        <translation>Zeile %2 der Instrumentdatei „%1“: Die Frequenz „%3“ liegt außerhalb des Bereichs der Saiten, 20 Hz bis 5 kHz.</translation>
    </message>
    <message>
        <source>Ligne %2 du fichier d&apos;instrument « %1 » : « %3 » n&apos;est ni une note (comme RE 1, FA# 2 ou SIb2) ni une fréquence en Hz (comme 73.42).</source>
        <translation>Zeile %2 der Instrumentdatei „%1“: „%3“ ist weder eine Note (etwa D2, Fis3 oder B3) noch eine Frequenz in Hz (etwa 73.42).</translation>
    </message>
    <message>
        <source>Le fichier d&apos;instrument « %1 » est vide : sa première ligne donne le nom de l&apos;instrument, les suivantes ses cordes.</source>
        <translation>Die Instrumentdatei „%1“ ist leer: Ihre erste Zeile nennt das Instrument, die folgenden seine Saiten.</translation>
    </message>
    <message>
        <source>Le fichier d&apos;instrument « %1 » ne donne aucune corde : après le nom, une note ou une fréquence par ligne.</source>
        <translation>Die Instrumentdatei „%1“ nennt keine Saite: Nach dem Namen eine Note oder Frequenz pro Zeile.</translation>
    </message>
    <message>
        <source>Le fichier d&apos;instrument « %1 » ne peut pas être lu.</source>
        <translation>Die Instrumentdatei „%1“ kann nicht gelesen werden.</translation>
    </message>
    <message>
        <source>Le fichier d&apos;instrument « %1 » est trop grand pour un instrument.</source>
        <translation>Die Instrumentdatei „%1“ ist zu groß für ein Instrument.</translation>
    </message>
</context>
<context>
    <name>Instruments</name>
    <message>
        <source>Chromatique</source>
        <translation>Chromatisch</translation>
    </message>
    <message>
        <source>Guitare</source>
        <translation>Gitarre</translation>
    </message>
    <message>
        <source>Guitare, un demi-ton plus bas</source>
        <translation>Gitarre, einen Halbton tiefer</translation>
    </message>
    <message>
        <source>Guitare, drop D (RE)</source>
        <translation>Gitarre, Drop D</translation>
    </message>
    <message>
        <source>Guitare, DADGAD</source>
        <translation>Gitarre, DADGAD</translation>
    </message>
    <message>
        <source>Guitare, open G (SOL)</source>
        <translation>Gitarre, Open G</translation>
    </message>
    <message>
        <source>Guitare, open D (RE)</source>
        <translation>Gitarre, Open D</translation>
    </message>
    <message>
        <source>Guitare 7 cordes</source>
        <translation>Siebensaitige Gitarre</translation>
    </message>
    <message>
        <source>Basse 4 cordes</source>
        <translation>Viersaitiger Bass</translation>
    </message>
    <message>
        <source>Basse 5 cordes</source>
        <translation>Fünfsaitiger Bass</translation>
    </message>
    <message>
        <source>Ukulélé (SOL aigu)</source>
        <translation>Ukulele (hohes G)</translation>
    </message>
    <message>
        <source>Ukulélé (SOL grave)</source>
        <translation>Ukulele (tiefes G)</translation>
    </message>
    <message>
        <source>Violon</source>
        <translation>Violine</translation>
    </message>
    <message>
        <source>Alto</source>
        <translation>Bratsche</translation>
    </message>
    <message>
        <source>Violoncelle</source>
        <translation>Violoncello</translation>
    </message>
    <message>
        <source>Contrebasse</source>
        <translation>Kontrabass</translation>
    </message>
    <message>
        <source>Mandoline</source>
        <translation>Mandoline</translation>
    </message>
    <message>
        <source>Banjo 5 cordes (open G)</source>
        <translation>Fünfsaitiges Banjo (Open G)</translation>
    </message>
    <message>
        <source>Piano</source>
        <translation>Klavier</translation>
    </message>
</context>
<context>
    <name>Language</name>
    <message>
        <source>Français</source>
        <translation>Deutsch</translation>
    </message>
</context>
<context>
    <name>Messages</name>
    <message>
        <source>Le serveur de son retient des enregistrements arrêtés sans les libérer. Les prochaines analyses attendront qu&apos;il les libère ; s&apos;il ne le fait pas, redémarrez Tonalux.</source>
        <translation>Der Soundserver hält beendete Aufnahmen fest, ohne sie freizugeben. Die nächsten Analysen warten, bis er sie freigibt; tut er es nicht, starten Sie Tonalux neu.</translation>
    </message>
    <message>
        <source>L&apos;entrée choisie n&apos;est plus disponible : l&apos;enregistrement continue sur l&apos;entrée par défaut.</source>
        <translation>Der gewählte Eingang ist nicht mehr verfügbar: Die Aufnahme läuft über den Standardeingang weiter.</translation>
    </message>
    <message>
        <source>Analyse du son</source>
        <translation>Klanganalyse</translation>
    </message>
    <message>
        <source>Le périphérique d&apos;enregistrement ne transmet plus de son. L&apos;analyse est arrêtée.</source>
        <translation>Das Aufnahmegerät liefert keinen Ton mehr. Die Analyse wurde angehalten.</translation>
    </message>
    <message>
        <source>Le périphérique d&apos;enregistrement ne répond pas.</source>
        <translation>Das Aufnahmegerät antwortet nicht.</translation>
    </message>
    <message>
        <source>Impossible d&apos;écrire le fichier %1 : %2</source>
        <translation>Die Datei %1 kann nicht geschrieben werden: %2</translation>
    </message>
</context>
<context>
    <name>PianoProfile</name>
    <message>
        <source>Le profil de piano « %1 » ne peut pas être lu.</source>
        <translation>Das Klavierprofil „%1“ kann nicht gelesen werden.</translation>
    </message>
    <message>
        <source>Le fichier « %1 » n&apos;est pas un profil de piano.</source>
        <translation>Die Datei „%1“ ist kein Klavierprofil.</translation>
    </message>
</context>
<context>
    <name>ScalaFile</name>
    <message>
        <source>Ce fichier n&apos;est pas un fichier Scala : il ne contient pas que du texte.</source>
        <translation>Dies ist keine Scala-Datei: Sie enthält nicht nur Text.</translation>
    </message>
    <message>
        <source>Ce fichier Scala est vide ou incomplet : il ne donne pas le nombre de ses notes.</source>
        <translation>Diese Scala-Datei ist leer oder unvollständig: Sie gibt die Anzahl ihrer Töne nicht an.</translation>
    </message>
    <message>
        <source>Le nombre de notes de ce fichier Scala ne se lit pas.</source>
        <translation>Die Anzahl der Töne in dieser Scala-Datei ist nicht lesbar.</translation>
    </message>
    <message>
        <source>Ce fichier Scala a %1 notes par octave ; seules les gammes de 12 notes sont acceptées.</source>
        <translation>Diese Scala-Datei hat %1 Töne pro Oktave; nur Skalen mit 12 Tönen werden angenommen.</translation>
    </message>
    <message>
        <source>La note %1 de ce fichier Scala ne se lit pas.</source>
        <translation>Ton %1 dieser Scala-Datei ist nicht lesbar.</translation>
    </message>
    <message>
        <source>Ce fichier Scala annonce 12 notes mais n&apos;en donne que %1.</source>
        <translation>Diese Scala-Datei kündigt 12 Töne an, gibt aber nur %1 an.</translation>
    </message>
    <message>
        <source>La douzième note de ce fichier Scala n&apos;est pas l&apos;octave (1200 cents ou 2/1).</source>
        <translation>Der zwölfte Ton dieser Scala-Datei ist nicht die Oktave (1200 Cent oder 2/1).</translation>
    </message>
    <message>
        <source>Les notes de ce fichier Scala ne montent pas de l&apos;unisson à l&apos;octave.</source>
        <translation>Die Töne dieser Scala-Datei steigen nicht von der Prime zur Oktave an.</translation>
    </message>
    <message>
        <source>Le fichier Scala « %1 » ne peut pas être lu.</source>
        <translation>Die Scala-Datei „%1“ kann nicht gelesen werden.</translation>
    </message>
    <message>
        <source>Le fichier Scala « %1 » est trop grand pour une gamme.</source>
        <translation>Die Scala-Datei „%1“ ist zu groß für eine Skala.</translation>
    </message>
    <message>
        <source>Ce fichier Scala a %1 notes ; une gamme en a de 1 à %2.</source>
        <translation>Diese Scala-Datei hat %1 Töne; eine Skala hat 1 bis %2.</translation>
    </message>
    <message>
        <source>Ce fichier Scala annonce %1 notes mais n&apos;en donne que %2.</source>
        <translation>Diese Scala-Datei kündigt %1 Töne an, gibt aber nur %2 an.</translation>
    </message>
    <message>
        <source>Les notes de ce fichier Scala ne montent pas depuis l&apos;unisson.</source>
        <translation>Die Töne dieser Scala-Datei steigen nicht von der Prime an.</translation>
    </message>
    <message>
        <source>La dernière note de ce fichier Scala, sa période, est plus petite qu&apos;un cent.</source>
        <translation>Der letzte Ton dieser Scala-Datei, ihre Periode, ist kleiner als ein Cent.</translation>
    </message>
    <message>
        <source>Ce fichier de clavier Scala (.kbm) ne contient pas que du texte.</source>
        <translation>Diese Scala-Tastenzuordnung (.kbm) enthält nicht nur Text.</translation>
    </message>
    <message>
        <source>Ce fichier de clavier Scala (.kbm) est incomplet : il lui manque ses sept premiers nombres.</source>
        <translation>Diese Scala-Tastenzuordnung (.kbm) ist unvollständig: Ihr fehlen die ersten sieben Zahlen.</translation>
    </message>
    <message>
        <source>Ce fichier de clavier Scala (.kbm) a une taille qui ne se lit pas.</source>
        <translation>Diese Scala-Tastenzuordnung (.kbm) hat eine unlesbare Größe.</translation>
    </message>
    <message>
        <source>Ce fichier de clavier Scala (.kbm) a une note (de 0 à 127) qui ne se lit pas.</source>
        <translation>Diese Scala-Tastenzuordnung (.kbm) hat eine unlesbare Note (0 bis 127).</translation>
    </message>
    <message>
        <source>Ce fichier de clavier Scala (.kbm) a une fréquence de référence qui ne se lit pas.</source>
        <translation>Diese Scala-Tastenzuordnung (.kbm) hat eine unlesbare Bezugsfrequenz.</translation>
    </message>
    <message>
        <source>Ce fichier de clavier Scala (.kbm) a un degré d&apos;octave qui ne se lit pas.</source>
        <translation>Diese Scala-Tastenzuordnung (.kbm) hat eine unlesbare Oktavstufe.</translation>
    </message>
    <message>
        <source>Ce fichier de clavier Scala (.kbm) a une touche %1 qui ne se lit pas.</source>
        <translation>Diese Scala-Tastenzuordnung (.kbm) hat eine unlesbare Taste %1.</translation>
    </message>
    <message>
        <source>Le fichier de clavier Scala « %1 » ne peut pas être lu.</source>
        <translation>Die Scala-Tastenzuordnung „%1“ kann nicht gelesen werden.</translation>
    </message>
    <message>
        <source>Le fichier de clavier Scala « %1 » est trop grand.</source>
        <translation>Die Scala-Tastenzuordnung „%1“ ist zu groß.</translation>
    </message>
    <message>
        <source>La note de référence de ce fichier de clavier Scala (.kbm) n&apos;a pas de degré.</source>
        <translation>Der Bezugston dieser Scala-Tastenzuordnung (.kbm) hat keine Stufe.</translation>
    </message>
    <message>
        <source>Ce fichier de clavier Scala (.kbm) place la gamme hors de toute fréquence.</source>
        <translation>Diese Scala-Tastenzuordnung (.kbm) legt die Skala außerhalb jeder Frequenz.</translation>
    </message>
    <message>
        <source>La dernière note de ce fichier Scala, sa période, dépasse dix octaves.</source>
        <translation>Der letzte Ton dieser Scala-Datei, ihre Periode, übersteigt zehn Oktaven.</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>Les réglages n&apos;ont pas été enregistrés dans %1 : la valeur de « %2 » dépasse %3 octets et serait coupée.</source>
        <translation>Die Einstellungen wurden nicht in %1 gespeichert: Der Wert von „%2“ ist länger als %3 Byte und würde abgeschnitten.</translation>
    </message>
</context>
<context>
    <name>SoundFile</name>
    <message>
        <source>fichier introuvable</source>
        <translation>Datei nicht gefunden</translation>
    </message>
    <message>
        <source>lecture non autorisée</source>
        <translation>Lesen nicht erlaubt</translation>
    </message>
    <message>
        <source>trop de liens symboliques</source>
        <translation>zu viele symbolische Verknüpfungen</translation>
    </message>
    <message>
        <source>nom trop long</source>
        <translation>Name zu lang</translation>
    </message>
    <message>
        <source>ouverture impossible (%1)</source>
        <translation>Öffnen nicht möglich (%1)</translation>
    </message>
    <message>
        <source>ce n&apos;est pas un fichier son reconnu</source>
        <translation>keine erkannte Tondatei</translation>
    </message>
    <message>
        <source>erreur de lecture</source>
        <translation>Lesefehler</translation>
    </message>
    <message>
        <source>fichier son mal formé</source>
        <translation>fehlerhafte Tondatei</translation>
    </message>
    <message>
        <source>codage du son non pris en charge</source>
        <translation>Tonkodierung nicht unterstützt</translation>
    </message>
    <message>
        <source>en-tête du fichier son invalide</source>
        <translation>ungültiger Kopf der Tondatei</translation>
    </message>
    <message>
        <source>c&apos;est un dossier</source>
        <translation>das ist ein Ordner</translation>
    </message>
    <message>
        <source>ce n&apos;est pas un fichier ordinaire</source>
        <translation>keine reguläre Datei</translation>
    </message>
    <message>
        <source>fichier vide</source>
        <translation>leere Datei</translation>
    </message>
    <message>
        <source>fréquence d&apos;échantillonnage invalide (%1 Hz)</source>
        <translation>ungültige Abtastrate (%1 Hz)</translation>
    </message>
    <message>
        <source>nombre de voies invalide (%1)</source>
        <translation>ungültige Kanalzahl (%1)</translation>
    </message>
    <message>
        <source>aucun son dans le fichier</source>
        <translation>kein Ton in der Datei</translation>
    </message>
    <message>
        <source>rééchantillonnage impossible</source>
        <translation>Neuabtastung nicht möglich</translation>
    </message>
    <message>
        <source>fichier tronqué ou en-tête incohérent : son lu jusqu&apos;à %1,%2 s</source>
        <translation>Datei abgeschnitten oder Kopf widersprüchlich: Ton gelesen bis %1,%2 s</translation>
    </message>
    <message>
        <source>erreur de décodage après %1,%2 s</source>
        <translation>Dekodierfehler nach %1,%2 s</translation>
    </message>
</context>
<context>
    <name>TonePlayer</name>
    <message>
        <source>La note de référence ne peut pas être jouée : %1.</source>
        <translation>Der Referenzton kann nicht gespielt werden: %1.</translation>
    </message>
    <message>
        <source>Le serveur de son ne répond pas : la note de référence ne peut pas être jouée (%1).</source>
        <translation>Der Soundserver antwortet nicht: Der Referenzton kann nicht gespielt werden (%1).</translation>
    </message>
    <message>
        <source>La sortie du son ne répond pas : la note de référence ne peut pas être jouée.</source>
        <translation>Die Tonausgabe antwortet nicht: Der Referenzton kann nicht gespielt werden.</translation>
    </message>
</context>
<context>
    <name>TrackPlot</name>
    <message>
        <source>,</source>
        <comment>decimal separator</comment>
        <translation>,</translation>
    </message>
    <message>
        <source>écart
en cents</source>
        <translation>Abweichung
in Cent</translation>
    </message>
    <message>
        <source>temps</source>
        <translation>Zeit</translation>
    </message>
    <message>
        <source>Aucune note</source>
        <translation>Keine Note</translation>
    </message>
</context>
<context>
    <name>Tuning</name>
    <message>
        <source>Égal</source>
        <translation>Gleichstufig</translation>
    </message>
    <message>
        <source>Pythagoricien</source>
        <translation>Pythagoreisch</translation>
    </message>
    <message>
        <source>Mésotonique 1/4</source>
        <translation>Mitteltönig 1/4</translation>
    </message>
    <message>
        <source>Werckmeister III</source>
        <translation>Werckmeister III</translation>
    </message>
    <message>
        <source>Kirnberger III</source>
        <translation>Kirnberger III</translation>
    </message>
    <message>
        <source>Vallotti</source>
        <translation>Vallotti</translation>
    </message>
    <message>
        <source>Young (1799)</source>
        <translation>Young (1799)</translation>
    </message>
    <message>
        <source>Juste (5-limite)</source>
        <translation>Rein (5-Limit)</translation>
    </message>
    <message>
        <source>UT</source>
        <translation>DO</translation>
    </message>
    <message>
        <source>SIb</source>
        <translation>SIb</translation>
    </message>
    <message>
        <source>LA</source>
        <translation>LA</translation>
    </message>
    <message>
        <source>SOL</source>
        <translation>SOL</translation>
    </message>
    <message>
        <source>FA</source>
        <translation>FA</translation>
    </message>
    <message>
        <source>MIb</source>
        <translation>MIb</translation>
    </message>
    <message>
        <source>Octave</source>
        <translation>Oktave</translation>
    </message>
    <message>
        <source>SIb + octave</source>
        <translation>SIb + Oktave</translation>
    </message>
    <message>
        <source>MIb + octave</source>
        <translation>MIb + Oktave</translation>
    </message>
    <message>
        <source>RE</source>
        <translation>RE</translation>
    </message>
    <message>
        <source>MIb aigu</source>
        <translation>hohes MIb</translation>
    </message>
    <message>
        <source>%1 + octave</source>
        <translation>%1 + Oktave</translation>
    </message>
    <message>
        <source>%1 aigu</source>
        <translation>hohes %1</translation>
    </message>
</context>
<context>
    <name>TuningSettings</name>
    <message>
        <source>Le tempérament égal le remplace.</source>
        <translation>Stattdessen wird die gleichstufige Stimmung verwendet.</translation>
    </message>
</context>
<context>
    <name>tonalux::CurvePreferences</name>
    <message>
        <source> s</source>
        <translation> s</translation>
    </message>
    <message>
        <source>Durée affichée :</source>
        <translation>Angezeigte Dauer:</translation>
    </message>
</context>
<context>
    <name>tonalux::Form1</name>
    <message>
        <source>Préférences...</source>
        <translation>Einstellungen...</translation>
    </message>
    <message>
        <source>Langue</source>
        <translation>Sprache</translation>
    </message>
    <message>
        <source>Piano et gammes</source>
        <translation>Klavier und Skalen</translation>
    </message>
    <message>
        <source>Instrument</source>
        <translation>Instrument</translation>
    </message>
    <message>
        <source>Courbe de hauteur</source>
        <translation>Tonhöhenverlauf</translation>
    </message>
    <message>
        <source>Lecture</source>
        <translation>Erfassung</translation>
    </message>
</context>
<context>
    <name>tonalux::InstrumentPage</name>
    <message>
        <source>Fichier d&apos;instrument...</source>
        <translation>Instrumentdatei...</translation>
    </message>
    <message>
        <source>Instrument</source>
        <translation>Instrument</translation>
    </message>
    <message>
        <source>Son pur</source>
        <translation>Reiner Ton</translation>
    </message>
    <message>
        <source>Corde pincée</source>
        <translation>Gezupfte Saite</translation>
    </message>
    <message>
        <source>Note de référence</source>
        <translation>Referenzton</translation>
    </message>
    <message>
        <source>Fichier d&apos;instrument</source>
        <translation>Instrumentdatei</translation>
    </message>
    <message>
        <source>Instruments (*.txt);;Tous les fichiers (*)</source>
        <translation>Instrumente (*.txt);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>%1 (%2 cordes)</source>
        <translation>%1 (%2 Saiten)</translation>
    </message>
</context>
<context>
    <name>tonalux::LanguagePage</name>
    <message>
        <source>Automatique (langue du système)</source>
        <translation>Automatisch (Systemsprache)</translation>
    </message>
    <message>
        <source>Automatique (selon la langue)</source>
        <translation>Automatisch (nach der Sprache)</translation>
    </message>
    <message>
        <source>Solfège (DO RE MI)</source>
        <translation>Solmisationssilben (DO RE MI)</translation>
    </message>
    <message>
        <source>Lettres (C D E)</source>
        <translation>Englische Buchstaben (C D E ... B)</translation>
    </message>
    <message>
        <source>Allemande (C D E ... H)</source>
        <translation>Deutsche Buchstaben (C D E ... H)</translation>
    </message>
    <message>
        <source>Ces choix prennent effet au prochain démarrage de Tonalux.</source>
        <translation>Diese Einstellungen gelten ab dem nächsten Start von Tonalux.</translation>
    </message>
    <message>
        <source>Langue</source>
        <translation>Sprache</translation>
    </message>
    <message>
        <source>Notes</source>
        <translation>Notennamen</translation>
    </message>
</context>
<context>
    <name>tonalux::PianoKeyLabel</name>
    <message>
        <source>Inharmonicité B de la touche jouée (≈ : déduite des touches mesurées autour) et écart de sa cible au tempérament égal</source>
        <translation>Inharmonizität B der gespielten Taste (≈: aus den gemessenen Nachbartasten abgeleitet) und Abweichung ihres Ziels von der gleichstufigen Stimmung</translation>
    </message>
</context>
<context>
    <name>tonalux::PianoPage</name>
    <message>
        <source>Piano</source>
        <translation>Klavier</translation>
    </message>
    <message>
        <source>Accorder un piano : cibles étirées selon l&apos;inharmonicité mesurée</source>
        <translation>Klavier stimmen: Ziele nach der gemessenen Inharmonizität gespreizt</translation>
    </message>
    <message>
        <source>2:1 (octaves simples)</source>
        <translation>2:1 (einfache Oktaven)</translation>
    </message>
    <message>
        <source>4:2 (usuel)</source>
        <translation>4:2 (üblich)</translation>
    </message>
    <message>
        <source>6:3 (plus larges)</source>
        <translation>6:3 (weiter)</translation>
    </message>
    <message>
        <source>Choisir...</source>
        <translation>Auswählen...</translation>
    </message>
    <message>
        <source>Courbe d&apos;accord...</source>
        <translation>Stimmkurve...</translation>
    </message>
    <message>
        <source>Octaves justes :</source>
        <translation>Reine Oktaven:</translation>
    </message>
    <message>
        <source>Profil :</source>
        <translation>Profil:</translation>
    </message>
    <message>
        <source>Gamme Scala</source>
        <translation>Scala-Skala</translation>
    </message>
    <message>
        <source>Aucun</source>
        <translation>Keine</translation>
    </message>
    <message>
        <source>Clavier (.kbm) :</source>
        <translation>Tastenzuordnung (.kbm):</translation>
    </message>
    <message>
        <source>Profil de piano</source>
        <translation>Klavierprofil</translation>
    </message>
    <message>
        <source>Profils de piano (*.txt);;Tous les fichiers (*)</source>
        <translation>Klavierprofile (*.txt);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Clavier Scala</source>
        <translation>Scala-Tastenzuordnung</translation>
    </message>
    <message>
        <source>Claviers Scala (*.kbm);;Tous les fichiers (*)</source>
        <translation>Scala-Tastenzuordnungen (*.kbm);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>aucun : la gamme part de la tonique</source>
        <translation>keine: Die Skala beginnt beim Grundton</translation>
    </message>
</context>
<context>
    <name>tonalux::PitchHistoryWindow</name>
    <message>
        <source>Courbe de hauteur</source>
        <translation>Tonhöhenverlauf</translation>
    </message>
    <message>
        <source>Spectrogramme</source>
        <translation>Spektrogramm</translation>
    </message>
    <message>
        <source>Tableau...</source>
        <translation>Tabelle...</translation>
    </message>
    <message>
        <source>Image...</source>
        <translation>Bild...</translation>
    </message>
    <message>
        <source>Enregistrer le tableau</source>
        <translation>Tabelle speichern</translation>
    </message>
    <message>
        <source>Tableau (*.tsv *.txt)</source>
        <translation>Tabelle (*.tsv *.txt)</translation>
    </message>
    <message>
        <source>Écriture du tableau impossible.</source>
        <translation>Die Tabelle kann nicht geschrieben werden.</translation>
    </message>
    <message>
        <source>Enregistrer l&apos;image</source>
        <translation>Bild speichern</translation>
    </message>
    <message>
        <source>Image PNG (*.png)</source>
        <translation>PNG-Bild (*.png)</translation>
    </message>
    <message>
        <source>Écriture de l&apos;image impossible.</source>
        <translation>Das Bild kann nicht geschrieben werden.</translation>
    </message>
    <message>
        <source>%1 c</source>
        <translation>%1 c</translation>
    </message>
    <message>
        <source>vibrato %1 Hz</source>
        <translation>Vibrato %1 Hz</translation>
    </message>
    <message>
        <source>± %1 c</source>
        <translation>± %1 c</translation>
    </message>
    <message>
        <source>sans vibrato</source>
        <translation>ohne Vibrato</translation>
    </message>
    <message>
        <source>%1 s</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>Pause (Espace pour reprendre)</source>
        <translation>Pause (Leertaste zum Fortsetzen)</translation>
    </message>
</context>
<context>
    <name>tonalux::PreferencesDialog</name>
    <message>
        <source>Préférences</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Fermer</source>
        <translation>Schließen</translation>
    </message>
</context>
<context>
    <name>tonalux::ReadingPage</name>
    <message>
        <source>Seuil</source>
        <translation>Schwelle</translation>
    </message>
    <message>
        <source>dBFS</source>
        <translation>dBFS</translation>
    </message>
    <message>
        <source>Maintien</source>
        <translation>Halten</translation>
    </message>
    <message>
        <source>s</source>
        <translation>s</translation>
    </message>
    <message>
        <source>Tolérance</source>
        <translation>Toleranz</translation>
    </message>
    <message>
        <source>cents</source>
        <translation>Cent</translation>
    </message>
    <message>
        <source>Niveau actuel</source>
        <translation>Aktueller Pegel</translation>
    </message>
    <message>
        <source>non</source>
        <translation>aus</translation>
    </message>
    <message>
        <source>&lt; -120</source>
        <translation>&lt; -120</translation>
    </message>
</context>
<context>
    <name>tonalux::SettingsPanel</name>
    <message>
        <source>Fondamentale</source>
        <translation>Grundfrequenz</translation>
    </message>
    <message>
        <source>Pic dominant</source>
        <translation>Stärkster Peak</translation>
    </message>
    <message>
        <source>Échantillonnage</source>
        <translation>Abtastrate</translation>
    </message>
    <message>
        <source>Hz</source>
        <translation>Hz</translation>
    </message>
    <message>
        <source>Échantillon</source>
        <translation>Fenster</translation>
    </message>
    <message>
        <source>points</source>
        <translation>Werte</translation>
    </message>
    <message>
        <source>Fréquence min</source>
        <translation>Min. Frequenz</translation>
    </message>
    <message>
        <source>Fréquence max</source>
        <translation>Max. Frequenz</translation>
    </message>
    <message>
        <source>Rafraichissement</source>
        <translation>Aktualisierung</translation>
    </message>
    <message>
        <source>ms</source>
        <translation>ms</translation>
    </message>
    <message>
        <source>Amortissement</source>
        <translation>Glättung</translation>
    </message>
    <message>
        <source>Correction</source>
        <translation>Korrektur</translation>
    </message>
    <message>
        <source>Noir et blanc</source>
        <translation>Schwarzweiß</translation>
    </message>
    <message>
        <source>Analyser</source>
        <translation>Analysieren</translation>
    </message>
    <message>
        <source>Plein écran</source>
        <translation>Vollbild</translation>
    </message>
    <message>
        <source>Arrêter</source>
        <translation>Anhalten</translation>
    </message>
    <message>
        <source>Enregistrer</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Aide...</source>
        <translation>Hilfe...</translation>
    </message>
    <message>
        <source>Entrée</source>
        <translation>Eingang</translation>
    </message>
    <message>
        <source>Par défaut</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>Couleur</source>
        <translation>Farbe</translation>
    </message>
</context>
<context>
    <name>tonalux::StringControls</name>
    <message>
        <source>Corde</source>
        <translation>Saite</translation>
    </message>
    <message>
        <source>Écouter</source>
        <translation>Anhören</translation>
    </message>
    <message>
        <source>auto</source>
        <translation>auto</translation>
    </message>
</context>
<context>
    <name>tonalux::TuningControls</name>
    <message>
        <source>ton réel</source>
        <translation>klingend</translation>
    </message>
    <message>
        <source>clarinette, trompette, saxophone soprano</source>
        <translation>Klarinette, Trompete, Sopransaxophon</translation>
    </message>
    <message>
        <source>clarinette en LA</source>
        <translation>A-Klarinette</translation>
    </message>
    <message>
        <source>flûte alto</source>
        <translation>Altflöte</translation>
    </message>
    <message>
        <source>cor, cor anglais</source>
        <translation>Horn, Englischhorn</translation>
    </message>
    <message>
        <source>saxophone alto</source>
        <translation>Altsaxophon</translation>
    </message>
    <message>
        <source>guitare, contrebasse</source>
        <translation>Gitarre, Kontrabass</translation>
    </message>
    <message>
        <source>saxophone ténor, clarinette basse</source>
        <translation>Tenorsaxophon, Bassklarinette</translation>
    </message>
    <message>
        <source>saxophone baryton</source>
        <translation>Baritonsaxophon</translation>
    </message>
    <message>
        <source>trompette en RE</source>
        <translation>D-Trompete</translation>
    </message>
    <message>
        <source>petite clarinette</source>
        <translation>Es-Klarinette</translation>
    </message>
    <message>
        <source>Hz</source>
        <translation>Hz</translation>
    </message>
    <message>
        <source>Tempérament</source>
        <translation>Stimmung</translation>
    </message>
    <message>
        <source>Tonique</source>
        <translation>Grundton</translation>
    </message>
    <message>
        <source>Transposition</source>
        <translation>Transposition</translation>
    </message>
    <message>
        <source>Fichier Scala</source>
        <translation>Scala-Datei</translation>
    </message>
    <message>
        <source>Gammes Scala (*.scl);;Tous les fichiers (*)</source>
        <translation>Scala-Skalen (*.scl);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Gamme Scala : %1</source>
        <translation>Scala-Skala: %1</translation>
    </message>
    <message>
        <source>Fichier Scala...</source>
        <translation>Scala-Datei...</translation>
    </message>
    <message>
        <source>Gamme Scala : %1 (%2 degrés)</source>
        <translation>Scala-Skala: %1 (%2 Stufen)</translation>
    </message>
</context>
<context>
    <name>tonalux::TuningCurve</name>
    <message>
        <source>Courbe d&apos;accord</source>
        <translation>Stimmkurve</translation>
    </message>
    <message>
        <source>Aucune touche mesurée : tempérament égal</source>
        <translation>Keine Taste gemessen: gleichstufige Stimmung</translation>
    </message>
    <message numerus="yes">
        <source>%n touche(s) mesurée(s), octaves %1</source>
        <translation>
            <numerusform>%n Taste gemessen, Oktaven %1</numerusform>
            <numerusform>%n Tasten gemessen, Oktaven %1</numerusform>
        </translation>
    </message>
</context>
</TS>
