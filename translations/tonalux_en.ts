<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="fr">
<context>
    <name>AnalyseCommand</name>
    <message>
        <source>tonalux : « %1 » : %2
</source>
        <translation>tonalux: &apos;%1&apos;: %2
</translation>
    </message>
    <message>
        <source>image non dessinée, le premier fichier n&apos;a pas pu être analysé</source>
        <translation>image not drawn, the first file could not be analysed</translation>
    </message>
    <message>
        <source>fondamentale</source>
        <translation>fundamental</translation>
    </message>
    <message>
        <source>pic dominant</source>
        <translation>strongest peak</translation>
    </message>
    <message>
        <source>écriture de l&apos;image impossible</source>
        <translation>the image cannot be written</translation>
    </message>
    <message>
        <source>disque plein</source>
        <translation>disk full</translation>
    </message>
    <message>
        <source>taille limite atteinte</source>
        <translation>file size limit reached</translation>
    </message>
    <message>
        <source>écriture impossible</source>
        <translation>cannot write</translation>
    </message>
    <message>
        <source>tonalux : sortie standard : le tableau n&apos;a pas pu être écrit (%1)
</source>
        <translation>tonalux: standard output: the table could not be written (%1)
</translation>
    </message>
    <message>
        <source>notes tenues</source>
        <translation>held notes</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>valeur manquante après « %1 »</source>
        <translation>missing value after &apos;%1&apos;</translation>
    </message>
    <message>
        <source>« %1 » ne sert qu&apos;avec --analyse</source>
        <translation>&apos;%1&apos; only works with --analyse</translation>
    </message>
    <message>
        <source>lecture inconnue « %1 » (peak ou fundamental)</source>
        <translation>unknown reading &apos;%1&apos; (peak or fundamental)</translation>
    </message>
    <message>
        <source>--plot demande le nom de l&apos;image à écrire</source>
        <translation>--plot needs the name of the image to write</translation>
    </message>
    <message>
        <source>aucun fichier à analyser</source>
        <translation>no file to analyse</translation>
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
        <translation>Usage: tonalux [--help | --version]
       tonalux --analyse [--reading=peak|fundamental]
               [--plot=IMAGE.png] FILE...

Tonalux listens to the default sound input, finds the strongest frequency
of what it hears and shows it as music and as colour: frequency, note,
staff, keyboard. Without options, it opens its window.

  -h, --help   show this help and exit
  --version    show the version and exit
  --analyse    analyse sound files (WAV, FLAC, Ogg, Opus, MP3...) without
               a window or a display, as the window would analyse the same
               sound heard, and write to standard output a tab-separated
               table, one line per analysis window: file, start (s),
               frequency (Hz, 0 without an estimate), note (&quot;A4&quot;, &quot;---&quot;),
               deviation in cents (empty without a note)
  --reading=peak|fundamental
               the analysis&apos;s reading: the strongest peak or the
               fundamental (by default, the one in the settings)
  --plot=IMAGE.png
               also draw the pitch of the first file over time, with the
               deviation in cents, in the PNG image named

The analysis takes the settings of Tonalux.ini (sampling rate, window,
band, smoothing, correction, reading, colour, reference pitch,
temperament, transposition, note names) and never writes that file. It
exits with 0 if everything was analysed, 1 if a file could not be (the
reason is written to standard error), 2 if the command line is wrong.

The settings (Tonalux.ini) and the spectrum export (Spectre.xls) are
written next to the program or, if it is installed in the system
(/usr/bin) or that folder is write-protected, in the user&apos;s
configuration folder (usually ~/.config/Tonalux).
Qt&apos;s options, such as -platform, are accepted.
See also: man tonalux
</translation>
    </message>
    <message>
        <source>tonalux : option inconnue « %1 »
</source>
        <translation>tonalux: unknown option &apos;%1&apos;
</translation>
    </message>
    <message>
        <source>tonalux : argument inattendu « %1 »
</source>
        <translation>tonalux: unexpected argument &apos;%1&apos;
</translation>
    </message>
    <message>
        <source>Essayez « tonalux --help » pour en savoir plus.
</source>
        <translation>Try &apos;tonalux --help&apos; for more information.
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
               one line per held note instead of one per window:
               file, start (s), duration (s), note, median deviation
               in cents, vibrato rate (Hz) and extent (cents) (empty
               without vibrato); the pitch is followed at least every
               10 ms, and --plot draws it
</translation>
    </message>
</context>
<context>
    <name>Header</name>
    <message>
        <source>corde %1</source>
        <translation>string %1</translation>
    </message>
</context>
<context>
    <name>HelpView</name>
    <message>
        <source>Fermer</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>InstrumentFile</name>
    <message>
        <source>Le fichier d&apos;instrument « %1 » n&apos;est pas un fichier texte.</source>
        <translation>The instrument file &apos;%1&apos; is not a text file.</translation>
    </message>
    <message>
        <source>Ligne %2 du fichier d&apos;instrument « %1 » : une treizième corde ; un instrument en a 12 au plus.</source>
        <translation>Line %2 of the instrument file &apos;%1&apos;: a thirteenth string; an instrument has 12 at most.</translation>
    </message>
    <message>
        <source>Ligne %2 du fichier d&apos;instrument « %1 » : la note « %3 » est hors de la plage des cordes, de 20 Hz à 5 kHz.</source>
        <translation>Line %2 of the instrument file &apos;%1&apos;: the note &apos;%3&apos; is outside the strings&apos; range, 20 Hz to 5 kHz.</translation>
    </message>
    <message>
        <source>Ligne %2 du fichier d&apos;instrument « %1 » : la fréquence « %3 » est hors de la plage des cordes, de 20 Hz à 5 kHz.</source>
        <translation>Line %2 of the instrument file &apos;%1&apos;: the frequency &apos;%3&apos; is outside the strings&apos; range, 20 Hz to 5 kHz.</translation>
    </message>
    <message>
        <source>Ligne %2 du fichier d&apos;instrument « %1 » : « %3 » n&apos;est ni une note (comme RE 1, FA# 2 ou SIb2) ni une fréquence en Hz (comme 73.42).</source>
        <translation>Line %2 of the instrument file &apos;%1&apos;: &apos;%3&apos; is neither a note (such as D2, F#3 or Bb3) nor a frequency in Hz (such as 73.42).</translation>
    </message>
    <message>
        <source>Le fichier d&apos;instrument « %1 » est vide : sa première ligne donne le nom de l&apos;instrument, les suivantes ses cordes.</source>
        <translation>The instrument file &apos;%1&apos; is empty: its first line gives the instrument&apos;s name, the next ones its strings.</translation>
    </message>
    <message>
        <source>Le fichier d&apos;instrument « %1 » ne donne aucune corde : après le nom, une note ou une fréquence par ligne.</source>
        <translation>The instrument file &apos;%1&apos; gives no string: after the name, one note or frequency per line.</translation>
    </message>
    <message>
        <source>Le fichier d&apos;instrument « %1 » ne peut pas être lu.</source>
        <translation>The instrument file &apos;%1&apos; cannot be read.</translation>
    </message>
    <message>
        <source>Le fichier d&apos;instrument « %1 » est trop grand pour un instrument.</source>
        <translation>The instrument file &apos;%1&apos; is too large for an instrument.</translation>
    </message>
</context>
<context>
    <name>Instruments</name>
    <message>
        <source>Chromatique</source>
        <translation>Chromatic</translation>
    </message>
    <message>
        <source>Guitare</source>
        <translation>Guitar</translation>
    </message>
    <message>
        <source>Guitare, un demi-ton plus bas</source>
        <translation>Guitar, a semitone down</translation>
    </message>
    <message>
        <source>Guitare, drop D (RE)</source>
        <translation>Guitar, drop D</translation>
    </message>
    <message>
        <source>Guitare, DADGAD</source>
        <translation>Guitar, DADGAD</translation>
    </message>
    <message>
        <source>Guitare, open G (SOL)</source>
        <translation>Guitar, open G</translation>
    </message>
    <message>
        <source>Guitare, open D (RE)</source>
        <translation>Guitar, open D</translation>
    </message>
    <message>
        <source>Guitare 7 cordes</source>
        <translation>7-string guitar</translation>
    </message>
    <message>
        <source>Basse 4 cordes</source>
        <translation>4-string bass</translation>
    </message>
    <message>
        <source>Basse 5 cordes</source>
        <translation>5-string bass</translation>
    </message>
    <message>
        <source>Ukulélé (SOL aigu)</source>
        <translation>Ukulele (high G)</translation>
    </message>
    <message>
        <source>Ukulélé (SOL grave)</source>
        <translation>Ukulele (low G)</translation>
    </message>
    <message>
        <source>Violon</source>
        <translation>Violin</translation>
    </message>
    <message>
        <source>Alto</source>
        <translation>Viola</translation>
    </message>
    <message>
        <source>Violoncelle</source>
        <translation>Cello</translation>
    </message>
    <message>
        <source>Contrebasse</source>
        <translation>Double bass</translation>
    </message>
    <message>
        <source>Mandoline</source>
        <translation>Mandolin</translation>
    </message>
    <message>
        <source>Banjo 5 cordes (open G)</source>
        <translation>5-string banjo (open G)</translation>
    </message>
    <message>
        <source>Piano</source>
        <translation>Piano</translation>
    </message>
</context>
<context>
    <name>Language</name>
    <message>
        <source>Français</source>
        <translation>English</translation>
    </message>
</context>
<context>
    <name>Messages</name>
    <message>
        <source>Le serveur de son retient des enregistrements arrêtés sans les libérer. Les prochaines analyses attendront qu&apos;il les libère ; s&apos;il ne le fait pas, redémarrez Tonalux.</source>
        <translation>The sound server is holding on to stopped recordings without releasing them. The next analyses will wait until it releases them; if it does not, restart Tonalux.</translation>
    </message>
    <message>
        <source>L&apos;entrée choisie n&apos;est plus disponible : l&apos;enregistrement continue sur l&apos;entrée par défaut.</source>
        <translation>The chosen input is no longer available: recording continues on the default input.</translation>
    </message>
    <message>
        <source>Analyse du son</source>
        <translation>Sound analysis</translation>
    </message>
    <message>
        <source>Le périphérique d&apos;enregistrement ne transmet plus de son. L&apos;analyse est arrêtée.</source>
        <translation>The recording device is no longer sending sound. The analysis has stopped.</translation>
    </message>
    <message>
        <source>Le périphérique d&apos;enregistrement ne répond pas.</source>
        <translation>The recording device does not respond.</translation>
    </message>
    <message>
        <source>Impossible d&apos;écrire le fichier %1 : %2</source>
        <translation>Cannot write the file %1: %2</translation>
    </message>
</context>
<context>
    <name>PianoProfile</name>
    <message>
        <source>Le profil de piano « %1 » ne peut pas être lu.</source>
        <translation>The piano profile &apos;%1&apos; cannot be read.</translation>
    </message>
    <message>
        <source>Le fichier « %1 » n&apos;est pas un profil de piano.</source>
        <translation>The file &apos;%1&apos; is not a piano profile.</translation>
    </message>
</context>
<context>
    <name>ScalaFile</name>
    <message>
        <source>Ce fichier n&apos;est pas un fichier Scala : il ne contient pas que du texte.</source>
        <translation>This is not a Scala file: it does not contain only text.</translation>
    </message>
    <message>
        <source>Ce fichier Scala est vide ou incomplet : il ne donne pas le nombre de ses notes.</source>
        <translation>This Scala file is empty or incomplete: it does not give its number of notes.</translation>
    </message>
    <message>
        <source>Le nombre de notes de ce fichier Scala ne se lit pas.</source>
        <translation>The number of notes in this Scala file cannot be read.</translation>
    </message>
    <message>
        <source>Ce fichier Scala a %1 notes par octave ; seules les gammes de 12 notes sont acceptées.</source>
        <translation>This Scala file has %1 notes per octave; only scales of 12 notes are accepted.</translation>
    </message>
    <message>
        <source>La note %1 de ce fichier Scala ne se lit pas.</source>
        <translation>Note %1 of this Scala file cannot be read.</translation>
    </message>
    <message>
        <source>Ce fichier Scala annonce 12 notes mais n&apos;en donne que %1.</source>
        <translation>This Scala file announces 12 notes but gives only %1.</translation>
    </message>
    <message>
        <source>La douzième note de ce fichier Scala n&apos;est pas l&apos;octave (1200 cents ou 2/1).</source>
        <translation>The twelfth note of this Scala file is not the octave (1200 cents or 2/1).</translation>
    </message>
    <message>
        <source>Les notes de ce fichier Scala ne montent pas de l&apos;unisson à l&apos;octave.</source>
        <translation>The notes of this Scala file do not rise from the unison to the octave.</translation>
    </message>
    <message>
        <source>Le fichier Scala « %1 » ne peut pas être lu.</source>
        <translation>The Scala file &apos;%1&apos; cannot be read.</translation>
    </message>
    <message>
        <source>Le fichier Scala « %1 » est trop grand pour une gamme.</source>
        <translation>The Scala file &apos;%1&apos; is too large for a scale.</translation>
    </message>
    <message>
        <source>Ce fichier Scala a %1 notes ; une gamme en a de 1 à %2.</source>
        <translation>This Scala file has %1 notes; a scale has from 1 to %2.</translation>
    </message>
    <message>
        <source>Ce fichier Scala annonce %1 notes mais n&apos;en donne que %2.</source>
        <translation>This Scala file announces %1 notes but gives only %2.</translation>
    </message>
    <message>
        <source>Les notes de ce fichier Scala ne montent pas depuis l&apos;unisson.</source>
        <translation>The notes of this Scala file do not rise from the unison.</translation>
    </message>
    <message>
        <source>La dernière note de ce fichier Scala, sa période, est plus petite qu&apos;un cent.</source>
        <translation>The last note of this Scala file, its period, is smaller than a cent.</translation>
    </message>
    <message>
        <source>Ce fichier de clavier Scala (.kbm) ne contient pas que du texte.</source>
        <translation>This Scala keyboard mapping file (.kbm) does not contain only text.</translation>
    </message>
    <message>
        <source>Ce fichier de clavier Scala (.kbm) est incomplet : il lui manque ses sept premiers nombres.</source>
        <translation>This Scala keyboard mapping file (.kbm) is incomplete: its first seven numbers are missing.</translation>
    </message>
    <message>
        <source>Ce fichier de clavier Scala (.kbm) a une taille qui ne se lit pas.</source>
        <translation>This Scala keyboard mapping file (.kbm) has a size that cannot be read.</translation>
    </message>
    <message>
        <source>Ce fichier de clavier Scala (.kbm) a une note (de 0 à 127) qui ne se lit pas.</source>
        <translation>This Scala keyboard mapping file (.kbm) has a note (0 to 127) that cannot be read.</translation>
    </message>
    <message>
        <source>Ce fichier de clavier Scala (.kbm) a une fréquence de référence qui ne se lit pas.</source>
        <translation>This Scala keyboard mapping file (.kbm) has a reference frequency that cannot be read.</translation>
    </message>
    <message>
        <source>Ce fichier de clavier Scala (.kbm) a un degré d&apos;octave qui ne se lit pas.</source>
        <translation>This Scala keyboard mapping file (.kbm) has an octave degree that cannot be read.</translation>
    </message>
    <message>
        <source>Ce fichier de clavier Scala (.kbm) a une touche %1 qui ne se lit pas.</source>
        <translation>This Scala keyboard mapping file (.kbm) has a key %1 that cannot be read.</translation>
    </message>
    <message>
        <source>Le fichier de clavier Scala « %1 » ne peut pas être lu.</source>
        <translation>The Scala keyboard mapping file &apos;%1&apos; cannot be read.</translation>
    </message>
    <message>
        <source>Le fichier de clavier Scala « %1 » est trop grand.</source>
        <translation>The Scala keyboard mapping file &apos;%1&apos; is too large.</translation>
    </message>
    <message>
        <source>La note de référence de ce fichier de clavier Scala (.kbm) n&apos;a pas de degré.</source>
        <translation>The reference note of this Scala keyboard mapping file (.kbm) has no degree.</translation>
    </message>
    <message>
        <source>Ce fichier de clavier Scala (.kbm) place la gamme hors de toute fréquence.</source>
        <translation>This Scala keyboard mapping file (.kbm) puts the scale outside any frequency.</translation>
    </message>
    <message>
        <source>La dernière note de ce fichier Scala, sa période, dépasse dix octaves.</source>
        <translation>The last note of this Scala file, its period, is more than ten octaves.</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>Les réglages n&apos;ont pas été enregistrés dans %1 : la valeur de « %2 » dépasse %3 octets et serait coupée.</source>
        <translation>The settings were not saved in %1: the value of &apos;%2&apos; is longer than %3 bytes and would be cut.</translation>
    </message>
</context>
<context>
    <name>SoundFile</name>
    <message>
        <source>fichier introuvable</source>
        <translation>file not found</translation>
    </message>
    <message>
        <source>lecture non autorisée</source>
        <translation>reading not permitted</translation>
    </message>
    <message>
        <source>trop de liens symboliques</source>
        <translation>too many symbolic links</translation>
    </message>
    <message>
        <source>nom trop long</source>
        <translation>name too long</translation>
    </message>
    <message>
        <source>ouverture impossible (%1)</source>
        <translation>cannot open (%1)</translation>
    </message>
    <message>
        <source>ce n&apos;est pas un fichier son reconnu</source>
        <translation>not a recognised sound file</translation>
    </message>
    <message>
        <source>erreur de lecture</source>
        <translation>read error</translation>
    </message>
    <message>
        <source>fichier son mal formé</source>
        <translation>malformed sound file</translation>
    </message>
    <message>
        <source>codage du son non pris en charge</source>
        <translation>sound encoding not supported</translation>
    </message>
    <message>
        <source>en-tête du fichier son invalide</source>
        <translation>invalid sound file header</translation>
    </message>
    <message>
        <source>c&apos;est un dossier</source>
        <translation>it is a folder</translation>
    </message>
    <message>
        <source>ce n&apos;est pas un fichier ordinaire</source>
        <translation>not a regular file</translation>
    </message>
    <message>
        <source>fichier vide</source>
        <translation>empty file</translation>
    </message>
    <message>
        <source>fréquence d&apos;échantillonnage invalide (%1 Hz)</source>
        <translation>invalid sampling rate (%1 Hz)</translation>
    </message>
    <message>
        <source>nombre de voies invalide (%1)</source>
        <translation>invalid number of channels (%1)</translation>
    </message>
    <message>
        <source>aucun son dans le fichier</source>
        <translation>no sound in the file</translation>
    </message>
    <message>
        <source>rééchantillonnage impossible</source>
        <translation>resampling failed</translation>
    </message>
    <message>
        <source>fichier tronqué ou en-tête incohérent : son lu jusqu&apos;à %1,%2 s</source>
        <translation>file truncated or header inconsistent: sound read up to %1.%2 s</translation>
    </message>
    <message>
        <source>erreur de décodage après %1,%2 s</source>
        <translation>decoding error after %1.%2 s</translation>
    </message>
</context>
<context>
    <name>TonePlayer</name>
    <message>
        <source>La note de référence ne peut pas être jouée : %1.</source>
        <translation>The reference tone cannot be played: %1.</translation>
    </message>
    <message>
        <source>Le serveur de son ne répond pas : la note de référence ne peut pas être jouée (%1).</source>
        <translation>The sound server does not respond: the reference tone cannot be played (%1).</translation>
    </message>
    <message>
        <source>La sortie du son ne répond pas : la note de référence ne peut pas être jouée.</source>
        <translation>The sound output does not respond: the reference tone cannot be played.</translation>
    </message>
</context>
<context>
    <name>TrackPlot</name>
    <message>
        <source>,</source>
        <comment>decimal separator</comment>
        <translation>.</translation>
    </message>
    <message>
        <source>écart
en cents</source>
        <translation>deviation
in cents</translation>
    </message>
    <message>
        <source>temps</source>
        <translation>time</translation>
    </message>
    <message>
        <source>Aucune note</source>
        <translation>No note</translation>
    </message>
</context>
<context>
    <name>Tuning</name>
    <message>
        <source>Égal</source>
        <translation>Equal</translation>
    </message>
    <message>
        <source>Pythagoricien</source>
        <translation>Pythagorean</translation>
    </message>
    <message>
        <source>Mésotonique 1/4</source>
        <translation>Meantone 1/4</translation>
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
        <translation>Just (5-limit)</translation>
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
        <translation>Octave</translation>
    </message>
    <message>
        <source>SIb + octave</source>
        <translation>SIb + octave</translation>
    </message>
    <message>
        <source>MIb + octave</source>
        <translation>MIb + octave</translation>
    </message>
    <message>
        <source>RE</source>
        <translation>RE</translation>
    </message>
    <message>
        <source>MIb aigu</source>
        <translation>high MIb</translation>
    </message>
    <message>
        <source>%1 + octave</source>
        <translation>%1 + octave</translation>
    </message>
    <message>
        <source>%1 aigu</source>
        <translation>high %1</translation>
    </message>
</context>
<context>
    <name>TuningSettings</name>
    <message>
        <source>Le tempérament égal le remplace.</source>
        <translation>Equal temperament is used instead.</translation>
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
        <translation>Time shown:</translation>
    </message>
</context>
<context>
    <name>tonalux::Form1</name>
    <message>
        <source>Préférences...</source>
        <translation>Preferences...</translation>
    </message>
    <message>
        <source>Langue</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>Piano et gammes</source>
        <translation>Piano and scales</translation>
    </message>
    <message>
        <source>Instrument</source>
        <translation>Instrument</translation>
    </message>
    <message>
        <source>Courbe de hauteur</source>
        <translation>Pitch curve</translation>
    </message>
    <message>
        <source>Lecture</source>
        <translation>Reading</translation>
    </message>
</context>
<context>
    <name>tonalux::InstrumentPage</name>
    <message>
        <source>Fichier d&apos;instrument...</source>
        <translation>Instrument file...</translation>
    </message>
    <message>
        <source>Instrument</source>
        <translation>Instrument</translation>
    </message>
    <message>
        <source>Son pur</source>
        <translation>Pure tone</translation>
    </message>
    <message>
        <source>Corde pincée</source>
        <translation>Plucked string</translation>
    </message>
    <message>
        <source>Note de référence</source>
        <translation>Reference tone</translation>
    </message>
    <message>
        <source>Fichier d&apos;instrument</source>
        <translation>Instrument file</translation>
    </message>
    <message>
        <source>Instruments (*.txt);;Tous les fichiers (*)</source>
        <translation>Instruments (*.txt);;All files (*)</translation>
    </message>
    <message>
        <source>%1 (%2 cordes)</source>
        <translation>%1 (%2 strings)</translation>
    </message>
</context>
<context>
    <name>tonalux::LanguagePage</name>
    <message>
        <source>Automatique (langue du système)</source>
        <translation>Automatic (system language)</translation>
    </message>
    <message>
        <source>Automatique (selon la langue)</source>
        <translation>Automatic (from the language)</translation>
    </message>
    <message>
        <source>Solfège (DO RE MI)</source>
        <translation>Solfège (DO RE MI)</translation>
    </message>
    <message>
        <source>Lettres (C D E)</source>
        <translation>Letters (C D E)</translation>
    </message>
    <message>
        <source>Allemande (C D E ... H)</source>
        <translation>German (C D E ... H)</translation>
    </message>
    <message>
        <source>Ces choix prennent effet au prochain démarrage de Tonalux.</source>
        <translation>These choices take effect the next time Tonalux starts.</translation>
    </message>
    <message>
        <source>Langue</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>Notes</source>
        <translation>Note names</translation>
    </message>
</context>
<context>
    <name>tonalux::PianoKeyLabel</name>
    <message>
        <source>Inharmonicité B de la touche jouée (≈ : déduite des touches mesurées autour) et écart de sa cible au tempérament égal</source>
        <translation>Inharmonicity B of the key played (≈: inferred from the keys measured around it) and its target&apos;s deviation from equal temperament</translation>
    </message>
</context>
<context>
    <name>tonalux::PianoPage</name>
    <message>
        <source>Piano</source>
        <translation>Piano</translation>
    </message>
    <message>
        <source>Accorder un piano : cibles étirées selon l&apos;inharmonicité mesurée</source>
        <translation>Tune a piano: targets stretched by the measured inharmonicity</translation>
    </message>
    <message>
        <source>2:1 (octaves simples)</source>
        <translation>2:1 (simple octaves)</translation>
    </message>
    <message>
        <source>4:2 (usuel)</source>
        <translation>4:2 (usual)</translation>
    </message>
    <message>
        <source>6:3 (plus larges)</source>
        <translation>6:3 (wider)</translation>
    </message>
    <message>
        <source>Choisir...</source>
        <translation>Choose...</translation>
    </message>
    <message>
        <source>Courbe d&apos;accord...</source>
        <translation>Tuning curve...</translation>
    </message>
    <message>
        <source>Octaves justes :</source>
        <translation>Pure octaves:</translation>
    </message>
    <message>
        <source>Profil :</source>
        <translation>Profile:</translation>
    </message>
    <message>
        <source>Gamme Scala</source>
        <translation>Scala scale</translation>
    </message>
    <message>
        <source>Aucun</source>
        <translation>None</translation>
    </message>
    <message>
        <source>Clavier (.kbm) :</source>
        <translation>Keyboard mapping (.kbm):</translation>
    </message>
    <message>
        <source>Profil de piano</source>
        <translation>Piano profile</translation>
    </message>
    <message>
        <source>Profils de piano (*.txt);;Tous les fichiers (*)</source>
        <translation>Piano profiles (*.txt);;All files (*)</translation>
    </message>
    <message>
        <source>Clavier Scala</source>
        <translation>Scala keyboard mapping</translation>
    </message>
    <message>
        <source>Claviers Scala (*.kbm);;Tous les fichiers (*)</source>
        <translation>Scala keyboard mappings (*.kbm);;All files (*)</translation>
    </message>
    <message>
        <source>aucun : la gamme part de la tonique</source>
        <translation>none: the scale starts from the tonic</translation>
    </message>
</context>
<context>
    <name>tonalux::PitchHistoryWindow</name>
    <message>
        <source>Courbe de hauteur</source>
        <translation>Pitch curve</translation>
    </message>
    <message>
        <source>Spectrogramme</source>
        <translation>Spectrogram</translation>
    </message>
    <message>
        <source>Tableau...</source>
        <translation>Table...</translation>
    </message>
    <message>
        <source>Image...</source>
        <translation>Image...</translation>
    </message>
    <message>
        <source>Enregistrer le tableau</source>
        <translation>Save the table</translation>
    </message>
    <message>
        <source>Tableau (*.tsv *.txt)</source>
        <translation>Table (*.tsv *.txt)</translation>
    </message>
    <message>
        <source>Écriture du tableau impossible.</source>
        <translation>The table cannot be written.</translation>
    </message>
    <message>
        <source>Enregistrer l&apos;image</source>
        <translation>Save the image</translation>
    </message>
    <message>
        <source>Image PNG (*.png)</source>
        <translation>PNG image (*.png)</translation>
    </message>
    <message>
        <source>Écriture de l&apos;image impossible.</source>
        <translation>The image cannot be written.</translation>
    </message>
    <message>
        <source>%1 c</source>
        <translation>%1 c</translation>
    </message>
    <message>
        <source>vibrato %1 Hz</source>
        <translation>vibrato %1 Hz</translation>
    </message>
    <message>
        <source>± %1 c</source>
        <translation>± %1 c</translation>
    </message>
    <message>
        <source>sans vibrato</source>
        <translation>no vibrato</translation>
    </message>
    <message>
        <source>%1 s</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>Pause (Espace pour reprendre)</source>
        <translation>Paused (Space to resume)</translation>
    </message>
</context>
<context>
    <name>tonalux::PreferencesDialog</name>
    <message>
        <source>Préférences</source>
        <translation>Preferences</translation>
    </message>
    <message>
        <source>Fermer</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>tonalux::ReadingPage</name>
    <message>
        <source>Seuil</source>
        <translation>Threshold</translation>
    </message>
    <message>
        <source>dBFS</source>
        <translation>dBFS</translation>
    </message>
    <message>
        <source>Maintien</source>
        <translation>Hold</translation>
    </message>
    <message>
        <source>s</source>
        <translation>s</translation>
    </message>
    <message>
        <source>Tolérance</source>
        <translation>Tolerance</translation>
    </message>
    <message>
        <source>cents</source>
        <translation>cents</translation>
    </message>
    <message>
        <source>Niveau actuel</source>
        <translation>Current level</translation>
    </message>
    <message>
        <source>non</source>
        <translation>off</translation>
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
        <translation>Fundamental</translation>
    </message>
    <message>
        <source>Pic dominant</source>
        <translation>Strongest peak</translation>
    </message>
    <message>
        <source>Échantillonnage</source>
        <translation>Sample rate</translation>
    </message>
    <message>
        <source>Hz</source>
        <translation>Hz</translation>
    </message>
    <message>
        <source>Échantillon</source>
        <translation>Window</translation>
    </message>
    <message>
        <source>points</source>
        <translation>points</translation>
    </message>
    <message>
        <source>Fréquence min</source>
        <translation>Min. frequency</translation>
    </message>
    <message>
        <source>Fréquence max</source>
        <translation>Max. frequency</translation>
    </message>
    <message>
        <source>Rafraichissement</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>ms</source>
        <translation>ms</translation>
    </message>
    <message>
        <source>Amortissement</source>
        <translation>Smoothing</translation>
    </message>
    <message>
        <source>Correction</source>
        <translation>Correction</translation>
    </message>
    <message>
        <source>Noir et blanc</source>
        <translation>Black and white</translation>
    </message>
    <message>
        <source>Analyser</source>
        <translation>Analyse</translation>
    </message>
    <message>
        <source>Plein écran</source>
        <translation>Full screen</translation>
    </message>
    <message>
        <source>Arrêter</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Enregistrer</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Aide...</source>
        <translation>Help...</translation>
    </message>
    <message>
        <source>Entrée</source>
        <translation>Input</translation>
    </message>
    <message>
        <source>Par défaut</source>
        <translation>Default</translation>
    </message>
    <message>
        <source>Couleur</source>
        <translation>Colour</translation>
    </message>
</context>
<context>
    <name>tonalux::StringControls</name>
    <message>
        <source>Corde</source>
        <translation>String</translation>
    </message>
    <message>
        <source>Écouter</source>
        <translation>Listen</translation>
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
        <translation>concert pitch</translation>
    </message>
    <message>
        <source>clarinette, trompette, saxophone soprano</source>
        <translation>clarinet, trumpet, soprano saxophone</translation>
    </message>
    <message>
        <source>clarinette en LA</source>
        <translation>A clarinet</translation>
    </message>
    <message>
        <source>flûte alto</source>
        <translation>alto flute</translation>
    </message>
    <message>
        <source>cor, cor anglais</source>
        <translation>horn, cor anglais</translation>
    </message>
    <message>
        <source>saxophone alto</source>
        <translation>alto saxophone</translation>
    </message>
    <message>
        <source>guitare, contrebasse</source>
        <translation>guitar, double bass</translation>
    </message>
    <message>
        <source>saxophone ténor, clarinette basse</source>
        <translation>tenor saxophone, bass clarinet</translation>
    </message>
    <message>
        <source>saxophone baryton</source>
        <translation>baritone saxophone</translation>
    </message>
    <message>
        <source>trompette en RE</source>
        <translation>D trumpet</translation>
    </message>
    <message>
        <source>petite clarinette</source>
        <translation>Eb clarinet</translation>
    </message>
    <message>
        <source>Hz</source>
        <translation>Hz</translation>
    </message>
    <message>
        <source>Tempérament</source>
        <translation>Temperament</translation>
    </message>
    <message>
        <source>Tonique</source>
        <translation>Tonic</translation>
    </message>
    <message>
        <source>Transposition</source>
        <translation>Transposition</translation>
    </message>
    <message>
        <source>Fichier Scala</source>
        <translation>Scala file</translation>
    </message>
    <message>
        <source>Gammes Scala (*.scl);;Tous les fichiers (*)</source>
        <translation>Scala scales (*.scl);;All files (*)</translation>
    </message>
    <message>
        <source>Gamme Scala : %1</source>
        <translation>Scala scale: %1</translation>
    </message>
    <message>
        <source>Fichier Scala...</source>
        <translation>Scala file...</translation>
    </message>
    <message>
        <source>Gamme Scala : %1 (%2 degrés)</source>
        <translation>Scala scale: %1 (%2 degrees)</translation>
    </message>
</context>
<context>
    <name>tonalux::TuningCurve</name>
    <message>
        <source>Courbe d&apos;accord</source>
        <translation>Tuning curve</translation>
    </message>
    <message>
        <source>Aucune touche mesurée : tempérament égal</source>
        <translation>No key measured: equal temperament</translation>
    </message>
    <message numerus="yes">
        <source>%n touche(s) mesurée(s), octaves %1</source>
        <translation>
            <numerusform>%n key measured, octaves %1</numerusform>
            <numerusform>%n keys measured, octaves %1</numerusform>
        </translation>
    </message>
</context>
</TS>
