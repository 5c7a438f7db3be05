<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES" sourcelanguage="fr">
<context>
    <name>AnalyseCommand</name>
    <message>
        <source>tonalux : « %1 » : %2
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>image non dessinée, le premier fichier n&apos;a pas pu être analysé</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>fondamentale</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>pic dominant</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>écriture de l&apos;image impossible</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>valeur manquante après « %1 »</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>« %1 » ne sert qu&apos;avec --analyse</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>lecture inconnue « %1 » (peak ou fundamental)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--plot demande le nom de l&apos;image à écrire</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>aucun fichier à analyser</source>
        <translation type="unfinished"></translation>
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
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tonalux : option inconnue « %1 »
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tonalux : argument inattendu « %1 »
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Essayez « tonalux --help » pour en savoir plus.
</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HelpView</name>
    <message>
        <source>Fermer</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Messages</name>
    <message>
        <source>Le serveur de son retient des enregistrements arrêtés sans les libérer. Les prochaines analyses attendront qu&apos;il les libère ; s&apos;il ne le fait pas, redémarrez Tonalux.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>L&apos;entrée choisie n&apos;est plus disponible : l&apos;enregistrement continue sur l&apos;entrée par défaut.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Analyse du son</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Le périphérique d&apos;enregistrement ne transmet plus de son. L&apos;analyse est arrêtée.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Le périphérique d&apos;enregistrement ne répond pas.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible d&apos;écrire le fichier %1 : %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ScalaFile</name>
    <message>
        <source>Ce fichier n&apos;est pas un fichier Scala : il ne contient pas que du texte.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ce fichier Scala est vide ou incomplet : il ne donne pas le nombre de ses notes.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Le nombre de notes de ce fichier Scala ne se lit pas.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ce fichier Scala a %1 notes par octave ; seules les gammes de 12 notes sont acceptées.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>La note %1 de ce fichier Scala ne se lit pas.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ce fichier Scala annonce 12 notes mais n&apos;en donne que %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>La douzième note de ce fichier Scala n&apos;est pas l&apos;octave (1200 cents ou 2/1).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Les notes de ce fichier Scala ne montent pas de l&apos;unisson à l&apos;octave.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Le fichier Scala « %1 » ne peut pas être lu.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Le fichier Scala « %1 » est trop grand pour une gamme.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SoundFile</name>
    <message>
        <source>fichier introuvable</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>lecture non autorisée</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>trop de liens symboliques</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>nom trop long</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ouverture impossible (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ce n&apos;est pas un fichier son reconnu</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>erreur de lecture</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>fichier son mal formé</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>codage du son non pris en charge</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>en-tête du fichier son invalide</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>c&apos;est un dossier</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ce n&apos;est pas un fichier ordinaire</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>fichier vide</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>fréquence d&apos;échantillonnage invalide (%1 Hz)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>nombre de voies invalide (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>aucun son dans le fichier</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>rééchantillonnage impossible</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>fichier tronqué ou en-tête incohérent : son lu jusqu&apos;à %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>erreur de décodage après %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TrackPlot</name>
    <message>
        <source>,</source>
        <comment>decimal separator</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>écart
en cents</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>temps</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aucune note</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Tuning</name>
    <message>
        <source>Égal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pythagoricien</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mésotonique 1/4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Werckmeister III</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kirnberger III</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vallotti</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Young (1799)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Juste (5-limite)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>UT</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SIb</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SOL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MIb</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Octave</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SIb + octave</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MIb + octave</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MIb aigu</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TuningSettings</name>
    <message>
        <source>Le tempérament égal le remplace.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tonalux::Form1</name>
    <message>
        <source>Préférences...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tonalux::PreferencesDialog</name>
    <message>
        <source>Préférences</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fermer</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tonalux::SettingsPanel</name>
    <message>
        <source>Fondamentale</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pic dominant</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Échantillonnage</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Échantillon</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>points</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fréquence min</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fréquence max</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rafraichissement</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ms</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Amortissement</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Correction</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Noir et blanc</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Analyser</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Plein écran</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Arrêter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enregistrer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aide...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Entrée</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Par défaut</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Couleur</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tonalux::TuningControls</name>
    <message>
        <source>ton réel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>clarinette, trompette, saxophone soprano</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>clarinette en LA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>flûte alto</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cor, cor anglais</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>saxophone alto</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>guitare, contrebasse</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>saxophone ténor, clarinette basse</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>saxophone baryton</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>trompette en RE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>petite clarinette</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LA 3 =</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tempérament</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tonique</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transposition</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fichier Scala</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gammes Scala (*.scl);;Tous les fichiers (*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gamme Scala : %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fichier Scala...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
