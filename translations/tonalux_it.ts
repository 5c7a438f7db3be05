<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it_IT" sourcelanguage="fr">
<context>
    <name>AnalyseCommand</name>
    <message>
        <source>tonalux : « %1 » : %2
</source>
        <translation>tonalux: «%1»: %2
</translation>
    </message>
    <message>
        <source>image non dessinée, le premier fichier n&apos;a pas pu être analysé</source>
        <translation>immagine non disegnata, il primo file non ha potuto essere analizzato</translation>
    </message>
    <message>
        <source>fondamentale</source>
        <translation>fondamentale</translation>
    </message>
    <message>
        <source>pic dominant</source>
        <translation>picco dominante</translation>
    </message>
    <message>
        <source>écriture de l&apos;image impossible</source>
        <translation>impossibile scrivere l&apos;immagine</translation>
    </message>
    <message>
        <source>disque plein</source>
        <translation>disco pieno</translation>
    </message>
    <message>
        <source>taille limite atteinte</source>
        <translation>limite di dimensione raggiunto</translation>
    </message>
    <message>
        <source>écriture impossible</source>
        <translation>scrittura impossibile</translation>
    </message>
    <message>
        <source>tonalux : sortie standard : le tableau n&apos;a pas pu être écrit (%1)
</source>
        <translation>tonalux: uscita standard: non è stato possibile scrivere la tabella (%1)
</translation>
    </message>
    <message>
        <source>notes tenues</source>
        <translation>note tenute</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>valeur manquante après « %1 »</source>
        <translation>valore mancante dopo «%1»</translation>
    </message>
    <message>
        <source>« %1 » ne sert qu&apos;avec --analyse</source>
        <translation>«%1» si usa solo con --analyse</translation>
    </message>
    <message>
        <source>lecture inconnue « %1 » (peak ou fundamental)</source>
        <translation>lettura sconosciuta «%1» (peak o fundamental)</translation>
    </message>
    <message>
        <source>--plot demande le nom de l&apos;image à écrire</source>
        <translation>--plot richiede il nome dell&apos;immagine da scrivere</translation>
    </message>
    <message>
        <source>aucun fichier à analyser</source>
        <translation>nessun file da analizzare</translation>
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
        <translation>Uso: tonalux [--help | --version]
     tonalux --analyse [--reading=peak|fundamental]
             [--plot=IMMAGINE.png] FILE...

Tonalux ascolta l&apos;ingresso audio predefinito, trova la frequenza più forte
di ciò che sente e la mostra come musica e come colore: frequenza, nota,
pentagramma, tastiera. Senza opzioni, apre la sua finestra.

  -h, --help   mostra questo aiuto ed esce
  --version    mostra la versione ed esce
  --analyse    analizza file audio (WAV, FLAC, Ogg, Opus, MP3...) senza
               finestra né schermo, come la finestra analizzerebbe lo
               stesso suono ascoltato, e scrive sull&apos;uscita standard una
               tabella separata da tabulazioni, una riga per finestra di
               analisi: file, inizio (s), frequenza (Hz, 0 senza stima),
               nota («LA  3», «---»), scarto in cent (vuoto senza nota)
  --reading=peak|fundamental
               la lettura dell&apos;analisi: il picco dominante o la
               fondamentale (per impostazione predefinita, quella delle
               impostazioni)
  --plot=IMMAGINE.png
               disegna anche l&apos;altezza del primo file nel tempo, con lo
               scarto in cent, nell&apos;immagine PNG indicata

L&apos;analisi usa le impostazioni di Tonalux.ini (frequenza di
campionamento, finestra, banda, smorzamento, correzione, lettura, colore,
diapason, temperamento, trasposizione, nomi delle note) e non scrive mai
quel file. Termina con 0 se tutto è stato analizzato, 1 se un file non ha
potuto esserlo (il motivo è scritto sullo standard error), 2 se la riga di
comando è errata.

Le impostazioni (Tonalux.ini) e l&apos;esportazione dello spettro (Spectre.xls)
sono scritte accanto al programma o, se è installato nel sistema
(/usr/bin) o quella cartella è protetta in scrittura, nella cartella di
configurazione dell&apos;utente (di solito ~/.config/Tonalux).
Le opzioni di Qt, come -platform, sono accettate.
Vedi anche: man tonalux
</translation>
    </message>
    <message>
        <source>tonalux : option inconnue « %1 »
</source>
        <translation>tonalux: opzione sconosciuta «%1»
</translation>
    </message>
    <message>
        <source>tonalux : argument inattendu « %1 »
</source>
        <translation>tonalux: argomento inatteso «%1»
</translation>
    </message>
    <message>
        <source>Essayez « tonalux --help » pour en savoir plus.
</source>
        <translation>Provare «tonalux --help» per maggiori informazioni.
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
               una riga per nota tenuta invece di una per finestra:
               file, inizio (s), durata (s), nota, scarto mediano in
               cent, velocità (Hz) e ampiezza (cent) del vibrato (vuote
               senza vibrato); l&apos;altezza è seguita almeno ogni 10 ms,
               e --plot la disegna
</translation>
    </message>
</context>
<context>
    <name>Header</name>
    <message>
        <source>corde %1</source>
        <translation>corda %1</translation>
    </message>
</context>
<context>
    <name>HelpView</name>
    <message>
        <source>Fermer</source>
        <translation>Chiudi</translation>
    </message>
</context>
<context>
    <name>InstrumentFile</name>
    <message>
        <source>Le fichier d&apos;instrument « %1 » n&apos;est pas un fichier texte.</source>
        <translation>Il file di strumento «%1» non è un file di testo.</translation>
    </message>
    <message>
        <source>Ligne %2 du fichier d&apos;instrument « %1 » : une treizième corde ; un instrument en a 12 au plus.</source>
        <translation>Riga %2 del file di strumento «%1»: una tredicesima corda; uno strumento ne ha al massimo 12.</translation>
    </message>
    <message>
        <source>Ligne %2 du fichier d&apos;instrument « %1 » : la note « %3 » est hors de la plage des cordes, de 20 Hz à 5 kHz.</source>
        <translation>Riga %2 del file di strumento «%1»: la nota «%3» è fuori dalla gamma delle corde, da 20 Hz a 5 kHz.</translation>
    </message>
    <message>
        <source>Ligne %2 du fichier d&apos;instrument « %1 » : la fréquence « %3 » est hors de la plage des cordes, de 20 Hz à 5 kHz.</source>
        <translation>Riga %2 del file di strumento «%1»: la frequenza «%3» è fuori dalla gamma delle corde, da 20 Hz a 5 kHz.</translation>
    </message>
    <message>
        <source>Ligne %2 du fichier d&apos;instrument « %1 » : « %3 » n&apos;est ni une note (comme RE 1, FA# 2 ou SIb2) ni une fréquence en Hz (comme 73.42).</source>
        <translation>Riga %2 del file di strumento «%1»: «%3» non è né una nota (come RE 1, FA# 2 o SIb2) né una frequenza in Hz (come 73.42).</translation>
    </message>
    <message>
        <source>Le fichier d&apos;instrument « %1 » est vide : sa première ligne donne le nom de l&apos;instrument, les suivantes ses cordes.</source>
        <translation>Il file di strumento «%1» è vuoto: la prima riga dà il nome dello strumento, le seguenti le sue corde.</translation>
    </message>
    <message>
        <source>Le fichier d&apos;instrument « %1 » ne donne aucune corde : après le nom, une note ou une fréquence par ligne.</source>
        <translation>Il file di strumento «%1» non indica alcuna corda: dopo il nome, una nota o una frequenza per riga.</translation>
    </message>
    <message>
        <source>Le fichier d&apos;instrument « %1 » ne peut pas être lu.</source>
        <translation>Il file di strumento «%1» non può essere letto.</translation>
    </message>
    <message>
        <source>Le fichier d&apos;instrument « %1 » est trop grand pour un instrument.</source>
        <translation>Il file di strumento «%1» è troppo grande per uno strumento.</translation>
    </message>
</context>
<context>
    <name>Instruments</name>
    <message>
        <source>Chromatique</source>
        <translation>Cromatico</translation>
    </message>
    <message>
        <source>Guitare</source>
        <translation>Chitarra</translation>
    </message>
    <message>
        <source>Guitare, un demi-ton plus bas</source>
        <translation>Chitarra, un semitono sotto</translation>
    </message>
    <message>
        <source>Guitare, drop D (RE)</source>
        <translation>Chitarra, drop D (Re)</translation>
    </message>
    <message>
        <source>Guitare, DADGAD</source>
        <translation>Chitarra, DADGAD</translation>
    </message>
    <message>
        <source>Guitare, open G (SOL)</source>
        <translation>Chitarra, open G (Sol)</translation>
    </message>
    <message>
        <source>Guitare, open D (RE)</source>
        <translation>Chitarra, open D (Re)</translation>
    </message>
    <message>
        <source>Guitare 7 cordes</source>
        <translation>Chitarra a 7 corde</translation>
    </message>
    <message>
        <source>Basse 4 cordes</source>
        <translation>Basso a 4 corde</translation>
    </message>
    <message>
        <source>Basse 5 cordes</source>
        <translation>Basso a 5 corde</translation>
    </message>
    <message>
        <source>Ukulélé (SOL aigu)</source>
        <translation>Ukulele (Sol acuto)</translation>
    </message>
    <message>
        <source>Ukulélé (SOL grave)</source>
        <translation>Ukulele (Sol grave)</translation>
    </message>
    <message>
        <source>Violon</source>
        <translation>Violino</translation>
    </message>
    <message>
        <source>Alto</source>
        <translation>Viola</translation>
    </message>
    <message>
        <source>Violoncelle</source>
        <translation>Violoncello</translation>
    </message>
    <message>
        <source>Contrebasse</source>
        <translation>Contrabbasso</translation>
    </message>
    <message>
        <source>Mandoline</source>
        <translation>Mandolino</translation>
    </message>
    <message>
        <source>Banjo 5 cordes (open G)</source>
        <translation>Banjo a 5 corde (open G)</translation>
    </message>
    <message>
        <source>Piano</source>
        <translation>Pianoforte</translation>
    </message>
</context>
<context>
    <name>Language</name>
    <message>
        <source>Français</source>
        <translation>Italiano</translation>
    </message>
</context>
<context>
    <name>Messages</name>
    <message>
        <source>Le serveur de son retient des enregistrements arrêtés sans les libérer. Les prochaines analyses attendront qu&apos;il les libère ; s&apos;il ne le fait pas, redémarrez Tonalux.</source>
        <translation>Il server audio trattiene registrazioni fermate senza rilasciarle. Le prossime analisi attenderanno che le rilasci; se non lo fa, riavviare Tonalux.</translation>
    </message>
    <message>
        <source>L&apos;entrée choisie n&apos;est plus disponible : l&apos;enregistrement continue sur l&apos;entrée par défaut.</source>
        <translation>L&apos;ingresso scelto non è più disponibile: la registrazione continua sull&apos;ingresso predefinito.</translation>
    </message>
    <message>
        <source>Analyse du son</source>
        <translation>Analisi del suono</translation>
    </message>
    <message>
        <source>Le périphérique d&apos;enregistrement ne transmet plus de son. L&apos;analyse est arrêtée.</source>
        <translation>Il dispositivo di registrazione non trasmette più suono. L&apos;analisi è stata fermata.</translation>
    </message>
    <message>
        <source>Le périphérique d&apos;enregistrement ne répond pas.</source>
        <translation>Il dispositivo di registrazione non risponde.</translation>
    </message>
    <message>
        <source>Impossible d&apos;écrire le fichier %1 : %2</source>
        <translation>Impossibile scrivere il file %1: %2</translation>
    </message>
</context>
<context>
    <name>PianoProfile</name>
    <message>
        <source>Le profil de piano « %1 » ne peut pas être lu.</source>
        <translation>Il profilo di pianoforte «%1» non può essere letto.</translation>
    </message>
    <message>
        <source>Le fichier « %1 » n&apos;est pas un profil de piano.</source>
        <translation>Il file «%1» non è un profilo di pianoforte.</translation>
    </message>
</context>
<context>
    <name>ScalaFile</name>
    <message>
        <source>Ce fichier n&apos;est pas un fichier Scala : il ne contient pas que du texte.</source>
        <translation>Questo file non è un file Scala: non contiene solo testo.</translation>
    </message>
    <message>
        <source>Ce fichier Scala est vide ou incomplet : il ne donne pas le nombre de ses notes.</source>
        <translation>Questo file Scala è vuoto o incompleto: non indica il numero delle sue note.</translation>
    </message>
    <message>
        <source>Le nombre de notes de ce fichier Scala ne se lit pas.</source>
        <translation>Il numero di note di questo file Scala non è leggibile.</translation>
    </message>
    <message>
        <source>Ce fichier Scala a %1 notes par octave ; seules les gammes de 12 notes sont acceptées.</source>
        <translation>Questo file Scala ha %1 note per ottava; sono accettate solo scale di 12 note.</translation>
    </message>
    <message>
        <source>La note %1 de ce fichier Scala ne se lit pas.</source>
        <translation>La nota %1 di questo file Scala non è leggibile.</translation>
    </message>
    <message>
        <source>Ce fichier Scala annonce 12 notes mais n&apos;en donne que %1.</source>
        <translation>Questo file Scala annuncia 12 note ma ne dà solo %1.</translation>
    </message>
    <message>
        <source>La douzième note de ce fichier Scala n&apos;est pas l&apos;octave (1200 cents ou 2/1).</source>
        <translation>La dodicesima nota di questo file Scala non è l&apos;ottava (1200 cent o 2/1).</translation>
    </message>
    <message>
        <source>Les notes de ce fichier Scala ne montent pas de l&apos;unisson à l&apos;octave.</source>
        <translation>Le note di questo file Scala non salgono dall&apos;unisono all&apos;ottava.</translation>
    </message>
    <message>
        <source>Le fichier Scala « %1 » ne peut pas être lu.</source>
        <translation>Il file Scala «%1» non può essere letto.</translation>
    </message>
    <message>
        <source>Le fichier Scala « %1 » est trop grand pour une gamme.</source>
        <translation>Il file Scala «%1» è troppo grande per una scala.</translation>
    </message>
    <message>
        <source>Ce fichier Scala a %1 notes ; une gamme en a de 1 à %2.</source>
        <translation>Questo file Scala ha %1 note; una scala ne ha da 1 a %2.</translation>
    </message>
    <message>
        <source>Ce fichier Scala annonce %1 notes mais n&apos;en donne que %2.</source>
        <translation>Questo file Scala annuncia %1 note ma ne dà solo %2.</translation>
    </message>
    <message>
        <source>Les notes de ce fichier Scala ne montent pas depuis l&apos;unisson.</source>
        <translation>Le note di questo file Scala non salgono dall&apos;unisono.</translation>
    </message>
    <message>
        <source>La dernière note de ce fichier Scala, sa période, est plus petite qu&apos;un cent.</source>
        <translation>L&apos;ultima nota di questo file Scala, il suo periodo, è più piccola di un cent.</translation>
    </message>
    <message>
        <source>Ce fichier de clavier Scala (.kbm) ne contient pas que du texte.</source>
        <translation>Questo file di tastiera Scala (.kbm) non contiene solo testo.</translation>
    </message>
    <message>
        <source>Ce fichier de clavier Scala (.kbm) est incomplet : il lui manque ses sept premiers nombres.</source>
        <translation>Questo file di tastiera Scala (.kbm) è incompleto: gli mancano i primi sette numeri.</translation>
    </message>
    <message>
        <source>Ce fichier de clavier Scala (.kbm) a une taille qui ne se lit pas.</source>
        <translation>Questo file di tastiera Scala (.kbm) ha una dimensione illeggibile.</translation>
    </message>
    <message>
        <source>Ce fichier de clavier Scala (.kbm) a une note (de 0 à 127) qui ne se lit pas.</source>
        <translation>Questo file di tastiera Scala (.kbm) ha una nota (da 0 a 127) illeggibile.</translation>
    </message>
    <message>
        <source>Ce fichier de clavier Scala (.kbm) a une fréquence de référence qui ne se lit pas.</source>
        <translation>Questo file di tastiera Scala (.kbm) ha una frequenza di riferimento illeggibile.</translation>
    </message>
    <message>
        <source>Ce fichier de clavier Scala (.kbm) a un degré d&apos;octave qui ne se lit pas.</source>
        <translation>Questo file di tastiera Scala (.kbm) ha un grado d&apos;ottava illeggibile.</translation>
    </message>
    <message>
        <source>Ce fichier de clavier Scala (.kbm) a une touche %1 qui ne se lit pas.</source>
        <translation>Questo file di tastiera Scala (.kbm) ha un tasto %1 illeggibile.</translation>
    </message>
    <message>
        <source>Le fichier de clavier Scala « %1 » ne peut pas être lu.</source>
        <translation>Il file di tastiera Scala «%1» non può essere letto.</translation>
    </message>
    <message>
        <source>Le fichier de clavier Scala « %1 » est trop grand.</source>
        <translation>Il file di tastiera Scala «%1» è troppo grande.</translation>
    </message>
    <message>
        <source>La note de référence de ce fichier de clavier Scala (.kbm) n&apos;a pas de degré.</source>
        <translation>La nota di riferimento di questo file di tastiera Scala (.kbm) non ha grado.</translation>
    </message>
    <message>
        <source>Ce fichier de clavier Scala (.kbm) place la gamme hors de toute fréquence.</source>
        <translation>Questo file di tastiera Scala (.kbm) pone la scala fuori da ogni frequenza.</translation>
    </message>
    <message>
        <source>La dernière note de ce fichier Scala, sa période, dépasse dix octaves.</source>
        <translation>L&apos;ultima nota di questo file Scala, il suo periodo, supera le dieci ottave.</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>Les réglages n&apos;ont pas été enregistrés dans %1 : la valeur de « %2 » dépasse %3 octets et serait coupée.</source>
        <translation>Le impostazioni non sono state salvate in %1: il valore di «%2» supera i %3 byte e verrebbe troncato.</translation>
    </message>
</context>
<context>
    <name>SoundFile</name>
    <message>
        <source>fichier introuvable</source>
        <translation>file non trovato</translation>
    </message>
    <message>
        <source>lecture non autorisée</source>
        <translation>lettura non consentita</translation>
    </message>
    <message>
        <source>trop de liens symboliques</source>
        <translation>troppi collegamenti simbolici</translation>
    </message>
    <message>
        <source>nom trop long</source>
        <translation>nome troppo lungo</translation>
    </message>
    <message>
        <source>ouverture impossible (%1)</source>
        <translation>apertura impossibile (%1)</translation>
    </message>
    <message>
        <source>ce n&apos;est pas un fichier son reconnu</source>
        <translation>non è un file audio riconosciuto</translation>
    </message>
    <message>
        <source>erreur de lecture</source>
        <translation>errore di lettura</translation>
    </message>
    <message>
        <source>fichier son mal formé</source>
        <translation>file audio malformato</translation>
    </message>
    <message>
        <source>codage du son non pris en charge</source>
        <translation>codifica audio non supportata</translation>
    </message>
    <message>
        <source>en-tête du fichier son invalide</source>
        <translation>intestazione del file audio non valida</translation>
    </message>
    <message>
        <source>c&apos;est un dossier</source>
        <translation>è una cartella</translation>
    </message>
    <message>
        <source>ce n&apos;est pas un fichier ordinaire</source>
        <translation>non è un file normale</translation>
    </message>
    <message>
        <source>fichier vide</source>
        <translation>file vuoto</translation>
    </message>
    <message>
        <source>fréquence d&apos;échantillonnage invalide (%1 Hz)</source>
        <translation>frequenza di campionamento non valida (%1 Hz)</translation>
    </message>
    <message>
        <source>nombre de voies invalide (%1)</source>
        <translation>numero di canali non valido (%1)</translation>
    </message>
    <message>
        <source>aucun son dans le fichier</source>
        <translation>nessun suono nel file</translation>
    </message>
    <message>
        <source>rééchantillonnage impossible</source>
        <translation>ricampionamento impossibile</translation>
    </message>
    <message>
        <source>fichier tronqué ou en-tête incohérent : son lu jusqu&apos;à %1,%2 s</source>
        <translation>file troncato o intestazione incoerente: suono letto fino a %1,%2 s</translation>
    </message>
    <message>
        <source>erreur de décodage après %1,%2 s</source>
        <translation>errore di decodifica dopo %1,%2 s</translation>
    </message>
</context>
<context>
    <name>TonePlayer</name>
    <message>
        <source>La note de référence ne peut pas être jouée : %1.</source>
        <translation>La nota di riferimento non può essere suonata: %1.</translation>
    </message>
    <message>
        <source>Le serveur de son ne répond pas : la note de référence ne peut pas être jouée (%1).</source>
        <translation>Il server audio non risponde: la nota di riferimento non può essere suonata (%1).</translation>
    </message>
    <message>
        <source>La sortie du son ne répond pas : la note de référence ne peut pas être jouée.</source>
        <translation>L&apos;uscita audio non risponde: la nota di riferimento non può essere suonata.</translation>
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
        <translation>scarto
in cent</translation>
    </message>
    <message>
        <source>temps</source>
        <translation>tempo</translation>
    </message>
    <message>
        <source>Aucune note</source>
        <translation>Nessuna nota</translation>
    </message>
</context>
<context>
    <name>Tuning</name>
    <message>
        <source>Égal</source>
        <translation>Equabile</translation>
    </message>
    <message>
        <source>Pythagoricien</source>
        <translation>Pitagorico</translation>
    </message>
    <message>
        <source>Mésotonique 1/4</source>
        <translation>Mesotonico 1/4</translation>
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
        <translation>Naturale (limite 5)</translation>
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
        <translation>Ottava</translation>
    </message>
    <message>
        <source>SIb + octave</source>
        <translation>SIb + ottava</translation>
    </message>
    <message>
        <source>MIb + octave</source>
        <translation>MIb + ottava</translation>
    </message>
    <message>
        <source>RE</source>
        <translation>RE</translation>
    </message>
    <message>
        <source>MIb aigu</source>
        <translation>MIb acuto</translation>
    </message>
    <message>
        <source>%1 + octave</source>
        <translation>%1 + ottava</translation>
    </message>
    <message>
        <source>%1 aigu</source>
        <translation>%1 acuto</translation>
    </message>
</context>
<context>
    <name>TuningSettings</name>
    <message>
        <source>Le tempérament égal le remplace.</source>
        <translation>Al suo posto si usa il temperamento equabile.</translation>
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
        <translation>Durata mostrata:</translation>
    </message>
</context>
<context>
    <name>tonalux::Form1</name>
    <message>
        <source>Préférences...</source>
        <translation>Preferenze...</translation>
    </message>
    <message>
        <source>Langue</source>
        <translation>Lingua</translation>
    </message>
    <message>
        <source>Piano et gammes</source>
        <translation>Pianoforte e scale</translation>
    </message>
    <message>
        <source>Instrument</source>
        <translation>Strumento</translation>
    </message>
    <message>
        <source>Courbe de hauteur</source>
        <translation>Curva dell&apos;altezza</translation>
    </message>
    <message>
        <source>Lecture</source>
        <translation>Lettura</translation>
    </message>
</context>
<context>
    <name>tonalux::InstrumentPage</name>
    <message>
        <source>Fichier d&apos;instrument...</source>
        <translation>File di strumento...</translation>
    </message>
    <message>
        <source>Instrument</source>
        <translation>Strumento</translation>
    </message>
    <message>
        <source>Son pur</source>
        <translation>Suono puro</translation>
    </message>
    <message>
        <source>Corde pincée</source>
        <translation>Corda pizzicata</translation>
    </message>
    <message>
        <source>Note de référence</source>
        <translation>Nota di riferimento</translation>
    </message>
    <message>
        <source>Fichier d&apos;instrument</source>
        <translation>File di strumento</translation>
    </message>
    <message>
        <source>Instruments (*.txt);;Tous les fichiers (*)</source>
        <translation>Strumenti (*.txt);;Tutti i file (*)</translation>
    </message>
    <message>
        <source>%1 (%2 cordes)</source>
        <translation>%1 (%2 corde)</translation>
    </message>
</context>
<context>
    <name>tonalux::LanguagePage</name>
    <message>
        <source>Automatique (langue du système)</source>
        <translation>Automatica (lingua del sistema)</translation>
    </message>
    <message>
        <source>Automatique (selon la langue)</source>
        <translation>Automatici (secondo la lingua)</translation>
    </message>
    <message>
        <source>Solfège (DO RE MI)</source>
        <translation>Solfeggio (DO RE MI)</translation>
    </message>
    <message>
        <source>Lettres (C D E)</source>
        <translation>Lettere (C D E)</translation>
    </message>
    <message>
        <source>Allemande (C D E ... H)</source>
        <translation>Tedesca (C D E ... H)</translation>
    </message>
    <message>
        <source>Ces choix prennent effet au prochain démarrage de Tonalux.</source>
        <translation>Queste scelte avranno effetto al prossimo avvio di Tonalux.</translation>
    </message>
    <message>
        <source>Langue</source>
        <translation>Lingua</translation>
    </message>
    <message>
        <source>Notes</source>
        <translation>Nomi delle note</translation>
    </message>
</context>
<context>
    <name>tonalux::PianoKeyLabel</name>
    <message>
        <source>Inharmonicité B de la touche jouée (≈ : déduite des touches mesurées autour) et écart de sa cible au tempérament égal</source>
        <translation>Inarmonicità B del tasto suonato (≈: dedotta dai tasti misurati intorno) e scarto del suo obiettivo dal temperamento equabile</translation>
    </message>
</context>
<context>
    <name>tonalux::PianoPage</name>
    <message>
        <source>Piano</source>
        <translation>Pianoforte</translation>
    </message>
    <message>
        <source>Accorder un piano : cibles étirées selon l&apos;inharmonicité mesurée</source>
        <translation>Accordare un pianoforte: obiettivi allargati secondo l&apos;inarmonicità misurata</translation>
    </message>
    <message>
        <source>2:1 (octaves simples)</source>
        <translation>2:1 (ottave semplici)</translation>
    </message>
    <message>
        <source>4:2 (usuel)</source>
        <translation>4:2 (consueto)</translation>
    </message>
    <message>
        <source>6:3 (plus larges)</source>
        <translation>6:3 (più larghe)</translation>
    </message>
    <message>
        <source>Choisir...</source>
        <translation>Scegli...</translation>
    </message>
    <message>
        <source>Courbe d&apos;accord...</source>
        <translation>Curva d&apos;accordatura...</translation>
    </message>
    <message>
        <source>Octaves justes :</source>
        <translation>Ottave giuste:</translation>
    </message>
    <message>
        <source>Profil :</source>
        <translation>Profilo:</translation>
    </message>
    <message>
        <source>Gamme Scala</source>
        <translation>Scala (formato Scala)</translation>
    </message>
    <message>
        <source>Aucun</source>
        <translation>Nessuno</translation>
    </message>
    <message>
        <source>Clavier (.kbm) :</source>
        <translation>Tastiera (.kbm):</translation>
    </message>
    <message>
        <source>Profil de piano</source>
        <translation>Profilo di pianoforte</translation>
    </message>
    <message>
        <source>Profils de piano (*.txt);;Tous les fichiers (*)</source>
        <translation>Profili di pianoforte (*.txt);;Tutti i file (*)</translation>
    </message>
    <message>
        <source>Clavier Scala</source>
        <translation>Tastiera Scala</translation>
    </message>
    <message>
        <source>Claviers Scala (*.kbm);;Tous les fichiers (*)</source>
        <translation>Tastiere Scala (*.kbm);;Tutti i file (*)</translation>
    </message>
    <message>
        <source>aucun : la gamme part de la tonique</source>
        <translation>nessuno: la scala parte dalla tonica</translation>
    </message>
</context>
<context>
    <name>tonalux::PitchHistoryWindow</name>
    <message>
        <source>Courbe de hauteur</source>
        <translation>Curva dell&apos;altezza</translation>
    </message>
    <message>
        <source>Spectrogramme</source>
        <translation>Spettrogramma</translation>
    </message>
    <message>
        <source>Tableau...</source>
        <translation>Tabella...</translation>
    </message>
    <message>
        <source>Image...</source>
        <translation>Immagine...</translation>
    </message>
    <message>
        <source>Enregistrer le tableau</source>
        <translation>Salva la tabella</translation>
    </message>
    <message>
        <source>Tableau (*.tsv *.txt)</source>
        <translation>Tabella (*.tsv *.txt)</translation>
    </message>
    <message>
        <source>Écriture du tableau impossible.</source>
        <translation>Impossibile scrivere la tabella.</translation>
    </message>
    <message>
        <source>Enregistrer l&apos;image</source>
        <translation>Salva l&apos;immagine</translation>
    </message>
    <message>
        <source>Image PNG (*.png)</source>
        <translation>Immagine PNG (*.png)</translation>
    </message>
    <message>
        <source>Écriture de l&apos;image impossible.</source>
        <translation>Impossibile scrivere l&apos;immagine.</translation>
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
        <translation>senza vibrato</translation>
    </message>
    <message>
        <source>%1 s</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>Pause (Espace pour reprendre)</source>
        <translation>Pausa (Spazio per riprendere)</translation>
    </message>
</context>
<context>
    <name>tonalux::PreferencesDialog</name>
    <message>
        <source>Préférences</source>
        <translation>Preferenze</translation>
    </message>
    <message>
        <source>Fermer</source>
        <translation>Chiudi</translation>
    </message>
</context>
<context>
    <name>tonalux::ReadingPage</name>
    <message>
        <source>Seuil</source>
        <translation>Soglia</translation>
    </message>
    <message>
        <source>dBFS</source>
        <translation>dBFS</translation>
    </message>
    <message>
        <source>Maintien</source>
        <translation>Tenuta</translation>
    </message>
    <message>
        <source>s</source>
        <translation>s</translation>
    </message>
    <message>
        <source>Tolérance</source>
        <translation>Tolleranza</translation>
    </message>
    <message>
        <source>cents</source>
        <translation>cent</translation>
    </message>
    <message>
        <source>Niveau actuel</source>
        <translation>Livello attuale</translation>
    </message>
    <message>
        <source>non</source>
        <translation>no</translation>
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
        <translation>Fondamentale</translation>
    </message>
    <message>
        <source>Pic dominant</source>
        <translation>Picco dominante</translation>
    </message>
    <message>
        <source>Échantillonnage</source>
        <translation>Campionamento</translation>
    </message>
    <message>
        <source>Hz</source>
        <translation>Hz</translation>
    </message>
    <message>
        <source>Échantillon</source>
        <translation>Finestra</translation>
    </message>
    <message>
        <source>points</source>
        <translation>punti</translation>
    </message>
    <message>
        <source>Fréquence min</source>
        <translation>Frequenza min.</translation>
    </message>
    <message>
        <source>Fréquence max</source>
        <translation>Frequenza max.</translation>
    </message>
    <message>
        <source>Rafraichissement</source>
        <translation>Aggiornamento</translation>
    </message>
    <message>
        <source>ms</source>
        <translation>ms</translation>
    </message>
    <message>
        <source>Amortissement</source>
        <translation>Smorzamento</translation>
    </message>
    <message>
        <source>Correction</source>
        <translation>Correzione</translation>
    </message>
    <message>
        <source>Noir et blanc</source>
        <translation>Bianco e nero</translation>
    </message>
    <message>
        <source>Analyser</source>
        <translation>Analizza</translation>
    </message>
    <message>
        <source>Plein écran</source>
        <translation>Schermo intero</translation>
    </message>
    <message>
        <source>Arrêter</source>
        <translation>Ferma</translation>
    </message>
    <message>
        <source>Enregistrer</source>
        <translation>Salva</translation>
    </message>
    <message>
        <source>Aide...</source>
        <translation>Aiuto...</translation>
    </message>
    <message>
        <source>Entrée</source>
        <translation>Ingresso</translation>
    </message>
    <message>
        <source>Par défaut</source>
        <translation>Predefinito</translation>
    </message>
    <message>
        <source>Couleur</source>
        <translation>Colore</translation>
    </message>
</context>
<context>
    <name>tonalux::StringControls</name>
    <message>
        <source>Corde</source>
        <translation>Corda</translation>
    </message>
    <message>
        <source>Écouter</source>
        <translation>Ascolta</translation>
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
        <translation>suono reale</translation>
    </message>
    <message>
        <source>clarinette, trompette, saxophone soprano</source>
        <translation>clarinetto, tromba, sassofono soprano</translation>
    </message>
    <message>
        <source>clarinette en LA</source>
        <translation>clarinetto in La</translation>
    </message>
    <message>
        <source>flûte alto</source>
        <translation>flauto contralto</translation>
    </message>
    <message>
        <source>cor, cor anglais</source>
        <translation>corno, corno inglese</translation>
    </message>
    <message>
        <source>saxophone alto</source>
        <translation>sassofono contralto</translation>
    </message>
    <message>
        <source>guitare, contrebasse</source>
        <translation>chitarra, contrabbasso</translation>
    </message>
    <message>
        <source>saxophone ténor, clarinette basse</source>
        <translation>sassofono tenore, clarinetto basso</translation>
    </message>
    <message>
        <source>saxophone baryton</source>
        <translation>sassofono baritono</translation>
    </message>
    <message>
        <source>trompette en RE</source>
        <translation>tromba in Re</translation>
    </message>
    <message>
        <source>petite clarinette</source>
        <translation>clarinetto piccolo</translation>
    </message>
    <message>
        <source>Hz</source>
        <translation>Hz</translation>
    </message>
    <message>
        <source>Tempérament</source>
        <translation>Temperamento</translation>
    </message>
    <message>
        <source>Tonique</source>
        <translation>Tonica</translation>
    </message>
    <message>
        <source>Transposition</source>
        <translation>Trasposizione</translation>
    </message>
    <message>
        <source>Fichier Scala</source>
        <translation>File Scala</translation>
    </message>
    <message>
        <source>Gammes Scala (*.scl);;Tous les fichiers (*)</source>
        <translation>Scale Scala (*.scl);;Tutti i file (*)</translation>
    </message>
    <message>
        <source>Gamme Scala : %1</source>
        <translation>Scala (formato Scala): %1</translation>
    </message>
    <message>
        <source>Fichier Scala...</source>
        <translation>File Scala...</translation>
    </message>
    <message>
        <source>Gamme Scala : %1 (%2 degrés)</source>
        <translation>File Scala: %1 (%2 gradi)</translation>
    </message>
</context>
<context>
    <name>tonalux::TuningCurve</name>
    <message>
        <source>Courbe d&apos;accord</source>
        <translation>Curva d&apos;accordatura</translation>
    </message>
    <message>
        <source>Aucune touche mesurée : tempérament égal</source>
        <translation>Nessun tasto misurato: temperamento equabile</translation>
    </message>
    <message numerus="yes">
        <source>%n touche(s) mesurée(s), octaves %1</source>
        <translation>
            <numerusform>%n tasto misurato, ottave %1</numerusform>
            <numerusform>%n tasti misurati, ottave %1</numerusform>
        </translation>
    </message>
</context>
</TS>
