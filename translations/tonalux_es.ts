<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES" sourcelanguage="fr">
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
        <translation>imagen no dibujada, el primer archivo no ha podido analizarse</translation>
    </message>
    <message>
        <source>fondamentale</source>
        <translation>fundamental</translation>
    </message>
    <message>
        <source>pic dominant</source>
        <translation>pico dominante</translation>
    </message>
    <message>
        <source>écriture de l&apos;image impossible</source>
        <translation>no se puede escribir la imagen</translation>
    </message>
    <message>
        <source>disque plein</source>
        <translation>disco lleno</translation>
    </message>
    <message>
        <source>taille limite atteinte</source>
        <translation>límite de tamaño alcanzado</translation>
    </message>
    <message>
        <source>écriture impossible</source>
        <translation>no se puede escribir</translation>
    </message>
    <message>
        <source>tonalux : sortie standard : le tableau n&apos;a pas pu être écrit (%1)
</source>
        <translation>tonalux: salida estándar: no se ha podido escribir la tabla (%1)
</translation>
    </message>
    <message>
        <source>notes tenues</source>
        <translation>notas sostenidas</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>valeur manquante après « %1 »</source>
        <translation>falta un valor después de «%1»</translation>
    </message>
    <message>
        <source>« %1 » ne sert qu&apos;avec --analyse</source>
        <translation>«%1» solo sirve con --analyse</translation>
    </message>
    <message>
        <source>lecture inconnue « %1 » (peak ou fundamental)</source>
        <translation>lectura desconocida «%1» (peak o fundamental)</translation>
    </message>
    <message>
        <source>--plot demande le nom de l&apos;image à écrire</source>
        <translation>--plot necesita el nombre de la imagen que se va a escribir</translation>
    </message>
    <message>
        <source>aucun fichier à analyser</source>
        <translation>ningún archivo que analizar</translation>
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
             [--plot=IMAGEN.png] ARCHIVO...

Tonalux escucha la entrada de sonido predeterminada, encuentra la
frecuencia más fuerte de lo que oye y la muestra como música y como
color: frecuencia, nota, pentagrama, teclado. Sin opciones, abre su
ventana.

  -h, --help   muestra esta ayuda y termina
  --version    muestra la versión y termina
  --analyse    analiza archivos de sonido (WAV, FLAC, Ogg, Opus, MP3...)
               sin ventana ni pantalla, como la ventana analizaría el
               mismo sonido al oírlo, y escribe en la salida estándar una
               tabla separada por tabulaciones, una línea por ventana de
               análisis: archivo, inicio (s), frecuencia (Hz, 0 sin
               estimación), nota («LA  3», «---»), desviación en cents
               (vacía sin nota)
  --reading=peak|fundamental
               la lectura del análisis: el pico dominante o la
               fundamental (por omisión, la de los ajustes)
  --plot=IMAGEN.png
               dibuja además la altura del primer archivo a lo largo del
               tiempo, con la desviación en cents, en la imagen PNG
               indicada

El análisis toma los ajustes de Tonalux.ini (frecuencia de muestreo,
ventana, banda, suavizado, corrección, lectura, color, diapasón,
temperamento, transposición, nombres de las notas) y nunca escribe ese
archivo. Termina con 0 si todo se ha analizado, 1 si un archivo no ha
podido analizarse (el motivo se escribe en la salida de error estándar)
y 2 si la línea de órdenes es incorrecta.

Los ajustes (Tonalux.ini) y la exportación del espectro (Spectre.xls) se
escriben junto al programa o, si está instalado en el sistema (/usr/bin)
o esa carpeta está protegida contra escritura, en la carpeta de
configuración del usuario (normalmente ~/.config/Tonalux).
Se aceptan las opciones de Qt, como -platform.
Véase también: man tonalux
</translation>
    </message>
    <message>
        <source>tonalux : option inconnue « %1 »
</source>
        <translation>tonalux: opción desconocida «%1»
</translation>
    </message>
    <message>
        <source>tonalux : argument inattendu « %1 »
</source>
        <translation>tonalux: argumento inesperado «%1»
</translation>
    </message>
    <message>
        <source>Essayez « tonalux --help » pour en savoir plus.
</source>
        <translation>Pruebe «tonalux --help» para más información.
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
               una línea por nota sostenida en lugar de una por
               ventana: archivo, inicio (s), duración (s), nota,
               desviación mediana en cents, velocidad (Hz) y amplitud
               (cents) del vibrato (vacías sin vibrato); la altura se
               sigue cada 10 ms como máximo, y --plot la dibuja
</translation>
    </message>
</context>
<context>
    <name>Header</name>
    <message>
        <source>corde %1</source>
        <translation>cuerda %1</translation>
    </message>
</context>
<context>
    <name>HelpView</name>
    <message>
        <source>Fermer</source>
        <translation>Cerrar</translation>
    </message>
</context>
<context>
    <name>InstrumentFile</name>
    <message>
        <source>Le fichier d&apos;instrument « %1 » n&apos;est pas un fichier texte.</source>
        <translation>El archivo de instrumento «%1» no es un archivo de texto.</translation>
    </message>
    <message>
        <source>Ligne %2 du fichier d&apos;instrument « %1 » : une treizième corde ; un instrument en a 12 au plus.</source>
        <translation>Línea %2 del archivo de instrumento «%1»: una decimotercera cuerda; un instrumento tiene 12 como máximo.</translation>
    </message>
    <message>
        <source>Ligne %2 du fichier d&apos;instrument « %1 » : la note « %3 » est hors de la plage des cordes, de 20 Hz à 5 kHz.</source>
        <translation>Línea %2 del archivo de instrumento «%1»: la nota «%3» está fuera del ámbito de las cuerdas, de 20 Hz a 5 kHz.</translation>
    </message>
    <message>
        <source>Ligne %2 du fichier d&apos;instrument « %1 » : la fréquence « %3 » est hors de la plage des cordes, de 20 Hz à 5 kHz.</source>
        <translation>Línea %2 del archivo de instrumento «%1»: la frecuencia «%3» está fuera del ámbito de las cuerdas, de 20 Hz a 5 kHz.</translation>
    </message>
    <message>
        <source>Ligne %2 du fichier d&apos;instrument « %1 » : « %3 » n&apos;est ni une note (comme RE 1, FA# 2 ou SIb2) ni une fréquence en Hz (comme 73.42).</source>
        <translation>Línea %2 del archivo de instrumento «%1»: «%3» no es ni una nota (como RE 1, FA# 2 o SIb2) ni una frecuencia en Hz (como 73.42).</translation>
    </message>
    <message>
        <source>Le fichier d&apos;instrument « %1 » est vide : sa première ligne donne le nom de l&apos;instrument, les suivantes ses cordes.</source>
        <translation>El archivo de instrumento «%1» está vacío: su primera línea da el nombre del instrumento, las siguientes sus cuerdas.</translation>
    </message>
    <message>
        <source>Le fichier d&apos;instrument « %1 » ne donne aucune corde : après le nom, une note ou une fréquence par ligne.</source>
        <translation>El archivo de instrumento «%1» no da ninguna cuerda: tras el nombre, una nota o una frecuencia por línea.</translation>
    </message>
    <message>
        <source>Le fichier d&apos;instrument « %1 » ne peut pas être lu.</source>
        <translation>El archivo de instrumento «%1» no se puede leer.</translation>
    </message>
    <message>
        <source>Le fichier d&apos;instrument « %1 » est trop grand pour un instrument.</source>
        <translation>El archivo de instrumento «%1» es demasiado grande para un instrumento.</translation>
    </message>
</context>
<context>
    <name>Instruments</name>
    <message>
        <source>Chromatique</source>
        <translation>Cromático</translation>
    </message>
    <message>
        <source>Guitare</source>
        <translation>Guitarra</translation>
    </message>
    <message>
        <source>Guitare, un demi-ton plus bas</source>
        <translation>Guitarra, un semitono más baja</translation>
    </message>
    <message>
        <source>Guitare, drop D (RE)</source>
        <translation>Guitarra, drop D (Re)</translation>
    </message>
    <message>
        <source>Guitare, DADGAD</source>
        <translation>Guitarra, DADGAD</translation>
    </message>
    <message>
        <source>Guitare, open G (SOL)</source>
        <translation>Guitarra, open G (Sol)</translation>
    </message>
    <message>
        <source>Guitare, open D (RE)</source>
        <translation>Guitarra, open D (Re)</translation>
    </message>
    <message>
        <source>Guitare 7 cordes</source>
        <translation>Guitarra de 7 cuerdas</translation>
    </message>
    <message>
        <source>Basse 4 cordes</source>
        <translation>Bajo de 4 cuerdas</translation>
    </message>
    <message>
        <source>Basse 5 cordes</source>
        <translation>Bajo de 5 cuerdas</translation>
    </message>
    <message>
        <source>Ukulélé (SOL aigu)</source>
        <translation>Ukelele (Sol agudo)</translation>
    </message>
    <message>
        <source>Ukulélé (SOL grave)</source>
        <translation>Ukelele (Sol grave)</translation>
    </message>
    <message>
        <source>Violon</source>
        <translation>Violín</translation>
    </message>
    <message>
        <source>Alto</source>
        <translation>Viola</translation>
    </message>
    <message>
        <source>Violoncelle</source>
        <translation>Violonchelo</translation>
    </message>
    <message>
        <source>Contrebasse</source>
        <translation>Contrabajo</translation>
    </message>
    <message>
        <source>Mandoline</source>
        <translation>Mandolina</translation>
    </message>
    <message>
        <source>Banjo 5 cordes (open G)</source>
        <translation>Banjo de 5 cuerdas (open G)</translation>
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
        <translation>Español</translation>
    </message>
</context>
<context>
    <name>Messages</name>
    <message>
        <source>Le serveur de son retient des enregistrements arrêtés sans les libérer. Les prochaines analyses attendront qu&apos;il les libère ; s&apos;il ne le fait pas, redémarrez Tonalux.</source>
        <translation>El servidor de sonido retiene grabaciones detenidas sin liberarlas. Los próximos análisis esperarán a que las libere; si no lo hace, reinicie Tonalux.</translation>
    </message>
    <message>
        <source>L&apos;entrée choisie n&apos;est plus disponible : l&apos;enregistrement continue sur l&apos;entrée par défaut.</source>
        <translation>La entrada elegida ya no está disponible: la grabación continúa con la entrada predeterminada.</translation>
    </message>
    <message>
        <source>Analyse du son</source>
        <translation>Análisis del sonido</translation>
    </message>
    <message>
        <source>Le périphérique d&apos;enregistrement ne transmet plus de son. L&apos;analyse est arrêtée.</source>
        <translation>El dispositivo de grabación ha dejado de enviar sonido. El análisis se ha detenido.</translation>
    </message>
    <message>
        <source>Le périphérique d&apos;enregistrement ne répond pas.</source>
        <translation>El dispositivo de grabación no responde.</translation>
    </message>
    <message>
        <source>Impossible d&apos;écrire le fichier %1 : %2</source>
        <translation>No se puede escribir el archivo %1: %2</translation>
    </message>
</context>
<context>
    <name>PianoProfile</name>
    <message>
        <source>Le profil de piano « %1 » ne peut pas être lu.</source>
        <translation>El perfil de piano «%1» no se puede leer.</translation>
    </message>
    <message>
        <source>Le fichier « %1 » n&apos;est pas un profil de piano.</source>
        <translation>El archivo «%1» no es un perfil de piano.</translation>
    </message>
</context>
<context>
    <name>ScalaFile</name>
    <message>
        <source>Ce fichier n&apos;est pas un fichier Scala : il ne contient pas que du texte.</source>
        <translation>Este archivo no es un archivo Scala: no contiene solo texto.</translation>
    </message>
    <message>
        <source>Ce fichier Scala est vide ou incomplet : il ne donne pas le nombre de ses notes.</source>
        <translation>Este archivo Scala está vacío o incompleto: no indica su número de notas.</translation>
    </message>
    <message>
        <source>Le nombre de notes de ce fichier Scala ne se lit pas.</source>
        <translation>El número de notas de este archivo Scala no se puede leer.</translation>
    </message>
    <message>
        <source>Ce fichier Scala a %1 notes par octave ; seules les gammes de 12 notes sont acceptées.</source>
        <translation>Este archivo Scala tiene %1 notas por octava; solo se aceptan escalas de 12 notas.</translation>
    </message>
    <message>
        <source>La note %1 de ce fichier Scala ne se lit pas.</source>
        <translation>La nota %1 de este archivo Scala no se puede leer.</translation>
    </message>
    <message>
        <source>Ce fichier Scala annonce 12 notes mais n&apos;en donne que %1.</source>
        <translation>Este archivo Scala anuncia 12 notas pero solo da %1.</translation>
    </message>
    <message>
        <source>La douzième note de ce fichier Scala n&apos;est pas l&apos;octave (1200 cents ou 2/1).</source>
        <translation>La duodécima nota de este archivo Scala no es la octava (1200 cents o 2/1).</translation>
    </message>
    <message>
        <source>Les notes de ce fichier Scala ne montent pas de l&apos;unisson à l&apos;octave.</source>
        <translation>Las notas de este archivo Scala no suben del unísono a la octava.</translation>
    </message>
    <message>
        <source>Le fichier Scala « %1 » ne peut pas être lu.</source>
        <translation>El archivo Scala «%1» no se puede leer.</translation>
    </message>
    <message>
        <source>Le fichier Scala « %1 » est trop grand pour une gamme.</source>
        <translation>El archivo Scala «%1» es demasiado grande para una escala.</translation>
    </message>
    <message>
        <source>Ce fichier Scala a %1 notes ; une gamme en a de 1 à %2.</source>
        <translation>Este archivo Scala tiene %1 notas; una escala tiene de 1 a %2.</translation>
    </message>
    <message>
        <source>Ce fichier Scala annonce %1 notes mais n&apos;en donne que %2.</source>
        <translation>Este archivo Scala anuncia %1 notas pero solo da %2.</translation>
    </message>
    <message>
        <source>Les notes de ce fichier Scala ne montent pas depuis l&apos;unisson.</source>
        <translation>Las notas de este archivo Scala no suben desde el unísono.</translation>
    </message>
    <message>
        <source>La dernière note de ce fichier Scala, sa période, est plus petite qu&apos;un cent.</source>
        <translation>La última nota de este archivo Scala, su periodo, es menor que un cent.</translation>
    </message>
    <message>
        <source>Ce fichier de clavier Scala (.kbm) ne contient pas que du texte.</source>
        <translation>Este archivo de teclado Scala (.kbm) no contiene solo texto.</translation>
    </message>
    <message>
        <source>Ce fichier de clavier Scala (.kbm) est incomplet : il lui manque ses sept premiers nombres.</source>
        <translation>Este archivo de teclado Scala (.kbm) está incompleto: le faltan sus siete primeros números.</translation>
    </message>
    <message>
        <source>Ce fichier de clavier Scala (.kbm) a une taille qui ne se lit pas.</source>
        <translation>Este archivo de teclado Scala (.kbm) tiene un tamaño que no se puede leer.</translation>
    </message>
    <message>
        <source>Ce fichier de clavier Scala (.kbm) a une note (de 0 à 127) qui ne se lit pas.</source>
        <translation>Este archivo de teclado Scala (.kbm) tiene una nota (de 0 a 127) que no se puede leer.</translation>
    </message>
    <message>
        <source>Ce fichier de clavier Scala (.kbm) a une fréquence de référence qui ne se lit pas.</source>
        <translation>Este archivo de teclado Scala (.kbm) tiene una frecuencia de referencia que no se puede leer.</translation>
    </message>
    <message>
        <source>Ce fichier de clavier Scala (.kbm) a un degré d&apos;octave qui ne se lit pas.</source>
        <translation>Este archivo de teclado Scala (.kbm) tiene un grado de octava que no se puede leer.</translation>
    </message>
    <message>
        <source>Ce fichier de clavier Scala (.kbm) a une touche %1 qui ne se lit pas.</source>
        <translation>Este archivo de teclado Scala (.kbm) tiene una tecla %1 que no se puede leer.</translation>
    </message>
    <message>
        <source>Le fichier de clavier Scala « %1 » ne peut pas être lu.</source>
        <translation>El archivo de teclado Scala «%1» no se puede leer.</translation>
    </message>
    <message>
        <source>Le fichier de clavier Scala « %1 » est trop grand.</source>
        <translation>El archivo de teclado Scala «%1» es demasiado grande.</translation>
    </message>
    <message>
        <source>La note de référence de ce fichier de clavier Scala (.kbm) n&apos;a pas de degré.</source>
        <translation>La nota de referencia de este archivo de teclado Scala (.kbm) no tiene grado.</translation>
    </message>
    <message>
        <source>Ce fichier de clavier Scala (.kbm) place la gamme hors de toute fréquence.</source>
        <translation>Este archivo de teclado Scala (.kbm) sitúa la escala fuera de toda frecuencia.</translation>
    </message>
    <message>
        <source>La dernière note de ce fichier Scala, sa période, dépasse dix octaves.</source>
        <translation>La última nota de este archivo Scala, su periodo, supera las diez octavas.</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>Les réglages n&apos;ont pas été enregistrés dans %1 : la valeur de « %2 » dépasse %3 octets et serait coupée.</source>
        <translation>Los ajustes no se han guardado en %1: el valor de «%2» supera los %3 bytes y quedaría cortado.</translation>
    </message>
</context>
<context>
    <name>SoundFile</name>
    <message>
        <source>fichier introuvable</source>
        <translation>archivo no encontrado</translation>
    </message>
    <message>
        <source>lecture non autorisée</source>
        <translation>lectura no permitida</translation>
    </message>
    <message>
        <source>trop de liens symboliques</source>
        <translation>demasiados enlaces simbólicos</translation>
    </message>
    <message>
        <source>nom trop long</source>
        <translation>nombre demasiado largo</translation>
    </message>
    <message>
        <source>ouverture impossible (%1)</source>
        <translation>no se puede abrir (%1)</translation>
    </message>
    <message>
        <source>ce n&apos;est pas un fichier son reconnu</source>
        <translation>no es un archivo de sonido reconocido</translation>
    </message>
    <message>
        <source>erreur de lecture</source>
        <translation>error de lectura</translation>
    </message>
    <message>
        <source>fichier son mal formé</source>
        <translation>archivo de sonido mal formado</translation>
    </message>
    <message>
        <source>codage du son non pris en charge</source>
        <translation>codificación del sonido no admitida</translation>
    </message>
    <message>
        <source>en-tête du fichier son invalide</source>
        <translation>cabecera del archivo de sonido no válida</translation>
    </message>
    <message>
        <source>c&apos;est un dossier</source>
        <translation>es una carpeta</translation>
    </message>
    <message>
        <source>ce n&apos;est pas un fichier ordinaire</source>
        <translation>no es un archivo normal</translation>
    </message>
    <message>
        <source>fichier vide</source>
        <translation>archivo vacío</translation>
    </message>
    <message>
        <source>fréquence d&apos;échantillonnage invalide (%1 Hz)</source>
        <translation>frecuencia de muestreo no válida (%1 Hz)</translation>
    </message>
    <message>
        <source>nombre de voies invalide (%1)</source>
        <translation>número de canales no válido (%1)</translation>
    </message>
    <message>
        <source>aucun son dans le fichier</source>
        <translation>ningún sonido en el archivo</translation>
    </message>
    <message>
        <source>rééchantillonnage impossible</source>
        <translation>no se puede remuestrear</translation>
    </message>
    <message>
        <source>fichier tronqué ou en-tête incohérent : son lu jusqu&apos;à %1,%2 s</source>
        <translation>archivo truncado o cabecera incoherente: sonido leído hasta %1,%2 s</translation>
    </message>
    <message>
        <source>erreur de décodage après %1,%2 s</source>
        <translation>error de decodificación después de %1,%2 s</translation>
    </message>
</context>
<context>
    <name>TonePlayer</name>
    <message>
        <source>La note de référence ne peut pas être jouée : %1.</source>
        <translation>La nota de referencia no se puede reproducir: %1.</translation>
    </message>
    <message>
        <source>Le serveur de son ne répond pas : la note de référence ne peut pas être jouée (%1).</source>
        <translation>El servidor de sonido no responde: la nota de referencia no se puede reproducir (%1).</translation>
    </message>
    <message>
        <source>La sortie du son ne répond pas : la note de référence ne peut pas être jouée.</source>
        <translation>La salida de sonido no responde: la nota de referencia no se puede reproducir.</translation>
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
        <translation>desviación
en cents</translation>
    </message>
    <message>
        <source>temps</source>
        <translation>tiempo</translation>
    </message>
    <message>
        <source>Aucune note</source>
        <translation>Ninguna nota</translation>
    </message>
</context>
<context>
    <name>Tuning</name>
    <message>
        <source>Égal</source>
        <translation>Igual</translation>
    </message>
    <message>
        <source>Pythagoricien</source>
        <translation>Pitagórico</translation>
    </message>
    <message>
        <source>Mésotonique 1/4</source>
        <translation>Mesotónico 1/4</translation>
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
        <translation>Justo (límite 5)</translation>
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
        <translation>Octava</translation>
    </message>
    <message>
        <source>SIb + octave</source>
        <translation>SIb + octava</translation>
    </message>
    <message>
        <source>MIb + octave</source>
        <translation>MIb + octava</translation>
    </message>
    <message>
        <source>RE</source>
        <translation>RE</translation>
    </message>
    <message>
        <source>MIb aigu</source>
        <translation>MIb agudo</translation>
    </message>
    <message>
        <source>%1 + octave</source>
        <translation>%1 + octava</translation>
    </message>
    <message>
        <source>%1 aigu</source>
        <translation>%1 agudo</translation>
    </message>
</context>
<context>
    <name>TuningSettings</name>
    <message>
        <source>Le tempérament égal le remplace.</source>
        <translation>Se usa en su lugar el temperamento igual.</translation>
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
        <translation>Duración mostrada:</translation>
    </message>
</context>
<context>
    <name>tonalux::Form1</name>
    <message>
        <source>Préférences...</source>
        <translation>Preferencias...</translation>
    </message>
    <message>
        <source>Langue</source>
        <translation>Idioma</translation>
    </message>
    <message>
        <source>Piano et gammes</source>
        <translation>Piano y escalas</translation>
    </message>
    <message>
        <source>Instrument</source>
        <translation>Instrumento</translation>
    </message>
    <message>
        <source>Courbe de hauteur</source>
        <translation>Curva de altura</translation>
    </message>
    <message>
        <source>Lecture</source>
        <translation>Lectura</translation>
    </message>
</context>
<context>
    <name>tonalux::InstrumentPage</name>
    <message>
        <source>Fichier d&apos;instrument...</source>
        <translation>Archivo de instrumento...</translation>
    </message>
    <message>
        <source>Instrument</source>
        <translation>Instrumento</translation>
    </message>
    <message>
        <source>Son pur</source>
        <translation>Tono puro</translation>
    </message>
    <message>
        <source>Corde pincée</source>
        <translation>Cuerda pulsada</translation>
    </message>
    <message>
        <source>Note de référence</source>
        <translation>Nota de referencia</translation>
    </message>
    <message>
        <source>Fichier d&apos;instrument</source>
        <translation>Archivo de instrumento</translation>
    </message>
    <message>
        <source>Instruments (*.txt);;Tous les fichiers (*)</source>
        <translation>Instrumentos (*.txt);;Todos los archivos (*)</translation>
    </message>
    <message>
        <source>%1 (%2 cordes)</source>
        <translation>%1 (%2 cuerdas)</translation>
    </message>
</context>
<context>
    <name>tonalux::LanguagePage</name>
    <message>
        <source>Automatique (langue du système)</source>
        <translation>Automático (idioma del sistema)</translation>
    </message>
    <message>
        <source>Automatique (selon la langue)</source>
        <translation>Automático (según el idioma)</translation>
    </message>
    <message>
        <source>Solfège (DO RE MI)</source>
        <translation>Solfeo (DO RE MI)</translation>
    </message>
    <message>
        <source>Lettres (C D E)</source>
        <translation>Letras (C D E)</translation>
    </message>
    <message>
        <source>Allemande (C D E ... H)</source>
        <translation>Alemana (C D E ... H)</translation>
    </message>
    <message>
        <source>Ces choix prennent effet au prochain démarrage de Tonalux.</source>
        <translation>Estas opciones se aplicarán la próxima vez que se inicie Tonalux.</translation>
    </message>
    <message>
        <source>Langue</source>
        <translation>Idioma</translation>
    </message>
    <message>
        <source>Notes</source>
        <translation>Nombres de las notas</translation>
    </message>
</context>
<context>
    <name>tonalux::PianoKeyLabel</name>
    <message>
        <source>Inharmonicité B de la touche jouée (≈ : déduite des touches mesurées autour) et écart de sa cible au tempérament égal</source>
        <translation>Inarmonicidad B de la tecla tocada (≈: deducida de las teclas medidas a su alrededor) y desviación de su objetivo respecto del temperamento igual</translation>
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
        <translation>Afinar un piano: objetivos estirados según la inarmonicidad medida</translation>
    </message>
    <message>
        <source>2:1 (octaves simples)</source>
        <translation>2:1 (octavas simples)</translation>
    </message>
    <message>
        <source>4:2 (usuel)</source>
        <translation>4:2 (habitual)</translation>
    </message>
    <message>
        <source>6:3 (plus larges)</source>
        <translation>6:3 (más amplias)</translation>
    </message>
    <message>
        <source>Choisir...</source>
        <translation>Elegir...</translation>
    </message>
    <message>
        <source>Courbe d&apos;accord...</source>
        <translation>Curva de afinación...</translation>
    </message>
    <message>
        <source>Octaves justes :</source>
        <translation>Octavas justas:</translation>
    </message>
    <message>
        <source>Profil :</source>
        <translation>Perfil:</translation>
    </message>
    <message>
        <source>Gamme Scala</source>
        <translation>Escala Scala</translation>
    </message>
    <message>
        <source>Aucun</source>
        <translation>Ninguno</translation>
    </message>
    <message>
        <source>Clavier (.kbm) :</source>
        <translation>Teclado (.kbm):</translation>
    </message>
    <message>
        <source>Profil de piano</source>
        <translation>Perfil de piano</translation>
    </message>
    <message>
        <source>Profils de piano (*.txt);;Tous les fichiers (*)</source>
        <translation>Perfiles de piano (*.txt);;Todos los archivos (*)</translation>
    </message>
    <message>
        <source>Clavier Scala</source>
        <translation>Teclado Scala</translation>
    </message>
    <message>
        <source>Claviers Scala (*.kbm);;Tous les fichiers (*)</source>
        <translation>Teclados Scala (*.kbm);;Todos los archivos (*)</translation>
    </message>
    <message>
        <source>aucun : la gamme part de la tonique</source>
        <translation>ninguno: la escala parte de la tónica</translation>
    </message>
</context>
<context>
    <name>tonalux::PitchHistoryWindow</name>
    <message>
        <source>Courbe de hauteur</source>
        <translation>Curva de altura</translation>
    </message>
    <message>
        <source>Spectrogramme</source>
        <translation>Espectrograma</translation>
    </message>
    <message>
        <source>Tableau...</source>
        <translation>Tabla...</translation>
    </message>
    <message>
        <source>Image...</source>
        <translation>Imagen...</translation>
    </message>
    <message>
        <source>Enregistrer le tableau</source>
        <translation>Guardar la tabla</translation>
    </message>
    <message>
        <source>Tableau (*.tsv *.txt)</source>
        <translation>Tabla (*.tsv *.txt)</translation>
    </message>
    <message>
        <source>Écriture du tableau impossible.</source>
        <translation>No se puede escribir la tabla.</translation>
    </message>
    <message>
        <source>Enregistrer l&apos;image</source>
        <translation>Guardar la imagen</translation>
    </message>
    <message>
        <source>Image PNG (*.png)</source>
        <translation>Imagen PNG (*.png)</translation>
    </message>
    <message>
        <source>Écriture de l&apos;image impossible.</source>
        <translation>No se puede escribir la imagen.</translation>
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
        <translation>sin vibrato</translation>
    </message>
    <message>
        <source>%1 s</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>Pause (Espace pour reprendre)</source>
        <translation>Pausa (Espacio para continuar)</translation>
    </message>
</context>
<context>
    <name>tonalux::PreferencesDialog</name>
    <message>
        <source>Préférences</source>
        <translation>Preferencias</translation>
    </message>
    <message>
        <source>Fermer</source>
        <translation>Cerrar</translation>
    </message>
</context>
<context>
    <name>tonalux::ReadingPage</name>
    <message>
        <source>Seuil</source>
        <translation>Umbral</translation>
    </message>
    <message>
        <source>dBFS</source>
        <translation>dBFS</translation>
    </message>
    <message>
        <source>Maintien</source>
        <translation>Retención</translation>
    </message>
    <message>
        <source>s</source>
        <translation>s</translation>
    </message>
    <message>
        <source>Tolérance</source>
        <translation>Tolerancia</translation>
    </message>
    <message>
        <source>cents</source>
        <translation>cents</translation>
    </message>
    <message>
        <source>Niveau actuel</source>
        <translation>Nivel actual</translation>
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
        <translation>Fundamental</translation>
    </message>
    <message>
        <source>Pic dominant</source>
        <translation>Pico dominante</translation>
    </message>
    <message>
        <source>Échantillonnage</source>
        <translation>Muestreo</translation>
    </message>
    <message>
        <source>Hz</source>
        <translation>Hz</translation>
    </message>
    <message>
        <source>Échantillon</source>
        <translation>Ventana</translation>
    </message>
    <message>
        <source>points</source>
        <translation>ptos.</translation>
    </message>
    <message>
        <source>Fréquence min</source>
        <translation>Frecuencia mín.</translation>
    </message>
    <message>
        <source>Fréquence max</source>
        <translation>Frecuencia máx.</translation>
    </message>
    <message>
        <source>Rafraichissement</source>
        <translation>Refresco</translation>
    </message>
    <message>
        <source>ms</source>
        <translation>ms</translation>
    </message>
    <message>
        <source>Amortissement</source>
        <translation>Suavizado</translation>
    </message>
    <message>
        <source>Correction</source>
        <translation>Corrección</translation>
    </message>
    <message>
        <source>Noir et blanc</source>
        <translation>Blanco y negro</translation>
    </message>
    <message>
        <source>Analyser</source>
        <translation>Analizar</translation>
    </message>
    <message>
        <source>Plein écran</source>
        <translation>Pant. completa</translation>
    </message>
    <message>
        <source>Arrêter</source>
        <translation>Detener</translation>
    </message>
    <message>
        <source>Enregistrer</source>
        <translation>Guardar</translation>
    </message>
    <message>
        <source>Aide...</source>
        <translation>Ayuda...</translation>
    </message>
    <message>
        <source>Entrée</source>
        <translation>Entrada</translation>
    </message>
    <message>
        <source>Par défaut</source>
        <translation>Predeterminada</translation>
    </message>
    <message>
        <source>Couleur</source>
        <translation>Color</translation>
    </message>
</context>
<context>
    <name>tonalux::StringControls</name>
    <message>
        <source>Corde</source>
        <translation>Cuerda</translation>
    </message>
    <message>
        <source>Écouter</source>
        <translation>Escuchar</translation>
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
        <translation>sonido real</translation>
    </message>
    <message>
        <source>clarinette, trompette, saxophone soprano</source>
        <translation>clarinete, trompeta, saxofón soprano</translation>
    </message>
    <message>
        <source>clarinette en LA</source>
        <translation>clarinete en La</translation>
    </message>
    <message>
        <source>flûte alto</source>
        <translation>flauta contralto</translation>
    </message>
    <message>
        <source>cor, cor anglais</source>
        <translation>trompa, corno inglés</translation>
    </message>
    <message>
        <source>saxophone alto</source>
        <translation>saxofón alto</translation>
    </message>
    <message>
        <source>guitare, contrebasse</source>
        <translation>guitarra, contrabajo</translation>
    </message>
    <message>
        <source>saxophone ténor, clarinette basse</source>
        <translation>saxofón tenor, clarinete bajo</translation>
    </message>
    <message>
        <source>saxophone baryton</source>
        <translation>saxofón barítono</translation>
    </message>
    <message>
        <source>trompette en RE</source>
        <translation>trompeta en Re</translation>
    </message>
    <message>
        <source>petite clarinette</source>
        <translation>requinto</translation>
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
        <translation>Tónica</translation>
    </message>
    <message>
        <source>Transposition</source>
        <translation>Transposición</translation>
    </message>
    <message>
        <source>Fichier Scala</source>
        <translation>Archivo Scala</translation>
    </message>
    <message>
        <source>Gammes Scala (*.scl);;Tous les fichiers (*)</source>
        <translation>Escalas Scala (*.scl);;Todos los archivos (*)</translation>
    </message>
    <message>
        <source>Gamme Scala : %1</source>
        <translation>Escala Scala: %1</translation>
    </message>
    <message>
        <source>Fichier Scala...</source>
        <translation>Archivo Scala...</translation>
    </message>
    <message>
        <source>Gamme Scala : %1 (%2 degrés)</source>
        <translation>Escala Scala: %1 (%2 grados)</translation>
    </message>
</context>
<context>
    <name>tonalux::TuningCurve</name>
    <message>
        <source>Courbe d&apos;accord</source>
        <translation>Curva de afinación</translation>
    </message>
    <message>
        <source>Aucune touche mesurée : tempérament égal</source>
        <translation>Ninguna tecla medida: temperamento igual</translation>
    </message>
    <message numerus="yes">
        <source>%n touche(s) mesurée(s), octaves %1</source>
        <translation>
            <numerusform>%n tecla medida, octavas %1</numerusform>
            <numerusform>%n teclas medidas, octavas %1</numerusform>
        </translation>
    </message>
</context>
</TS>
