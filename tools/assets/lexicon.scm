;; Pronunciations the US voice gets wrong on its own: words missing from its lexicon (guessed by
;; letter-to-sound rules) and a few wrong lexicon entries. Phones are the voice's US phone set;
;; stress 1 marks the accented syllable. Loaded after the voice by tools/assets/make_sounds.sh.

;; Animal
(lex.add.entry '("anteater" n (((ae n t) 1) ((iy) 0) ((t er) 0))))
(lex.add.entry '("chameleon" n (((k ax) 0) ((m iy) 1) ((l iy) 0) ((ax n) 0))))
(lex.add.entry '("racoon" n (((r ae) 0) ((k uw n) 1))))
(lex.add.entry '("toucan" n (((t uw) 1) ((k ae n) 0))))

;; Food
(lex.add.entry '("brochette" n (((b r ow) 0) ((sh eh t) 1))))
(lex.add.entry '("croissant" n (((k r ax) 0) ((s aa n t) 1))))
(lex.add.entry '("macarons" n (((m ae) 0) ((k ax) 0) ((r aa n z) 1))))

;; Fruit and vegetables
(lex.add.entry '("carambola" n (((k ae) 0) ((r ax m) 0) ((b ow) 1) ((l ax) 0))))
(lex.add.entry '("courgette" n (((k uh r) 0) ((zh eh t) 1))))
(lex.add.entry '("pomegranate" n (((p aa) 1) ((m ax) 0) ((g r ae) 0) ((n ax t) 0))))

;; Zodiac
(lex.add.entry '("sagittarius" n (((s ae) 0) ((jh ax) 0) ((t eh) 1) ((r iy) 0) ((ax s) 0))))

;; Instruments
(lex.add.entry '("balalaika" n (((b ae) 0) ((l ax) 0) ((l ay) 1) ((k ax) 0))))
(lex.add.entry '("cabasa" n (((k ax) 0) ((b aa) 1) ((s ax) 0))))
(lex.add.entry '("clave" n (((k l aa) 1) ((v ey) 0))))
(lex.add.entry '("djembe" n (((jh eh m) 1) ((b ey) 0))))
(lex.add.entry '("keytar" n (((k iy) 1) ((t aa r) 0))))
(lex.add.entry '("maracas" n (((m ax) 0) ((r aa) 1) ((k ax s) 0))))
(lex.add.entry '("metronome" n (((m eh) 1) ((t r ax) 0) ((n ow m) 0))))
(lex.add.entry '("sitar" n (((s ih) 0) ((t aa r) 1))))

;; Human body
(lex.add.entry '("penis" n (((p iy) 1) ((n ax s) 0))))

;; Short words the voice blurs on their own, spoken with the same sounds more carefully: a
;; diphthong spelt out as its two vowels (eye, owl), a long vowel held (knee, moose, boots, toast),
;; a final consonant released in its own beat (pig, fish, drum, abs, cap, shirt, shoes, thief), the
;; weak vowel as a schwa (skull, doughnut), and no word accent where it made the word another one
;; (cow, sheep).
(lex.add.entry '("abs" n (((ae) 1) ((b z) 0))))
(lex.add.entry '("boots" n (((b uw uw t s) 1))))
(lex.add.entry '("cap" n (((k ae) 1) ((p) 0))))
(lex.add.entry '("cow" n (((k aw) 0))))
(lex.add.entry '("doughnut" n (((d ow) 1) ((n ax t) 0))))
(lex.add.entry '("drum" n (((d r ah) 1) ((m) 0))))
(lex.add.entry '("eye" n (((aa ih) 1))))
(lex.add.entry '("fish" n (((f ih) 1) ((sh) 0))))
(lex.add.entry '("knee" n (((n iy iy) 1))))
(lex.add.entry '("moose" n (((m uw uw s) 1))))
(lex.add.entry '("owl" n (((aa uh l) 1))))
(lex.add.entry '("pig" n (((p ih) 1) ((g) 0))))
(lex.add.entry '("sheep" n (((sh iy p) 0))))
(lex.add.entry '("shirt" n (((sh er) 1) ((t) 0))))
(lex.add.entry '("shoes" n (((sh uw) 1) ((z) 0))))
(lex.add.entry '("skirt" n (((s k ah r t) 1))))
(lex.add.entry '("skull" n (((s k ax l) 1))))
(lex.add.entry '("thief" n (((th iy) 1) ((f) 0))))
(lex.add.entry '("toast" n (((t ow ow s t) 1))))
