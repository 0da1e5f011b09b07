// The page's own words, in English and in Bulgarian (every page loads it
// first): Bulgarian where the browser prefers it to English, English
// otherwise, or as the switch on the page chose, remembered. The pages are
// written in English; an element marked data-t="KEY" takes the words of
// KEY, and one marked data-bg (a catalog text) its Bulgarian, when the
// page is in Bulgarian; <html lang> follows. Words with {name} or the like
// take those values. A text only ever set as text, never as markup.
(function (root, make) {
  if (typeof module === 'object' && module.exports) module.exports = make();
  else root.bitlabWords = make();
})(this, function () {
  'use strict';

  var words = {
    en: {
      language: 'Български',
      languageLabel: 'Български: покажи страницата на български',
      programsHeading: 'Program',
      showsHeading: 'What it shows',
      syllabus: 'The programs by topic, in the order a course may take them.',
      siteTitle: 'bitlab: the bits of numbers and characters',
      cleared: '(The screen was cleared.)',
      clearedHere: 'the screen was cleared here',
      startLeftOut: '[The start of this run is left out: only its last {amount} are kept.]',
      siteWhat: 'Small console programs that teach bit-level work on integers and characters. ' +
        'Each one runs here, in a terminal in the page: type numbers, press keys, watch the bits. Nothing to install.',
      keepAll: 'Keep all programs for offline use',
      keeping: 'Keeping the programs for offline use …',
      keptSome: 'Kept {kept} of {of} files …',
      keptAll: 'All programs are kept: they open and run here with no network.',
      keepFailed: 'Not all could be kept ({why}): try again with the network.',
      storeCleared: 'The site\'s stored data was cleared while this page was open: open the page again, then keep the programs.',
      keptMissing: 'Kept {kept} of {of} files; these could not be kept: {missing}. Try again with the network.',
      keptMark: 'kept for offline use',
      notKept: '{name} was not kept for offline use, and there is no network here.',
      notKeptHow: 'Open the index with the network and press "Keep all programs for offline use": ' +
        'then every program opens here with no network.',
      toIndex: 'All programs',
      updateReady: 'A newer version of bitlab is ready: it opens at your next visit.',
      shows: 'Shows {summary}.',
      input: 'Input: {input}.',
      terminalRegion: 'The terminal of {name}',
      terminalField: 'The terminal of {name}: type its answers here',
      transcript: 'What {name} shows',
      keys: 'Keys',
      spaceKey: 'Space: answers a key wait',
      starting: 'Starting {name} …',
      waitsLine: '{name} waits for a line: type it and press Enter.',
      waitsKey: '{name} waits for a key press.',
      running: '{name} is running …',
      printing: '{name} is printing …',
      ended: '{name} has ended with exit status {status}.',
      endedUsual: '{name} has ended as it always does, with exit status {status}.',
      stopped: '{name} was stopped (Ctrl+C).',
      failed: '{name} stopped on an error: {why}.',
      runAgainHint: 'Press R, or the button below, to run it again.',
      cannotStart: 'This page cannot start {name}: {why} It runs in Chrome or Edge 80, Firefox 113, Safari 16.4 or any ' +
        'later version, opened from the folder of the site or from any web server.',
      partMissing: 'a part of it did not load (words.js, console_theme.js, page.js, or xterm, page-parts or programs/{name}: each .bin from a server, .js from files).',
      browserLacks: 'this browser lacks WebAssembly or DecompressionStream.',
      wasmFailed: 'its WebAssembly did not start ({error}).',
      runAgain: 'Run {name} again',
      save: 'Save the run',
      saveHtml: 'Save as HTML',
      copyLink: 'Copy link to this run',
      larger: 'Larger text',
      largerStep: 'Larger text ({step} of {steps})',
      normalText: 'Normal text',
      fit80: 'Fit 80 columns',
      copyEmbed: 'Copy embed code',
      showCode: 'Show the code',
      hideCode: 'Hide the code',
      codeOf: 'The code of {name}',
      copyCode: 'Copy',
      downloadCode: 'Download',
      codeCopied: '{file} is copied.',
      codeMissing: 'The code could not be loaded: open the page with the network and try again.',
      present: 'Present',
      leavePresenting: 'Leave presenting',
      lightTerminal: 'Light terminal',
      embedCopied: 'The embed code is copied: paste it into the HTML of a course\'s page to show {name} there.',
      openInBitlab: 'Open in bitlab',
      copyRefused: 'The browser refused to copy here (a course\'s frame must be allowed "clipboard-write" by its page): ' +
        'Open in bitlab, and copy there.',
      presentInFrame: 'Full screen is not allowed in this frame (its page must allow "fullscreen"): Present fills the frame.',
      pace: 'Pace',
      pause: 'Pause',
      resume: 'Resume',
      step: 'Step',
      stepBack: 'Step back',
      slower: 'Slower',
      faster: 'Faster',
      paceFactor: 'delays \u00d7{factor}',
      paused: '{name} is paused: Resume goes on, Step shows the next step, Step back the one before.',
      linkCopied: 'A link to this run is copied: it opens {name} and types its {count} {lines} again.',
      linkCopiedAtStep: 'A link to this step of the run is copied: it opens {name}, types its {count} {lines} again ' +
        'and pauses at step {step}.',
      line: 'line',
      lines: 'lines',
      linkTooLong: 'This run is too long for a link (at most {most} characters of typed lines): Save the run keeps it instead.',
      linkUnreadable: 'The link\'s lines could not be read: {name} starts as usual.',
      linkTooLongToOpen: 'This link holds more than the {most} characters of typing a link of this page can: ' +
        '{name} starts as usual, nothing typed.',
      linkTyped: 'The link\'s lines are typed: go on from here.',
      linkTyping: 'Typing the link\'s lines into {name} \u2026 Ctrl+C or Ctrl+D stops the typing.',
      linkKeyNotTaken: 'That key was not taken: the link is still being typed. Ctrl+C or Ctrl+D stops the typing.',
      help: 'Type an answer and press Enter; Backspace corrects it, Left, Right, Home and End move in it, ' +
        'Ctrl+U and Ctrl+W take back all before the cursor or a word, Up brings back an earlier answer. ' +
        'Ctrl+D on an empty line ends the input. Ctrl+V, Ctrl+Shift+V ' +
        'and Shift+Insert paste. Ctrl+C stops the program, or copies the text you selected (Ctrl+Shift+C ' +
        'copies too). Tab leaves the terminal for the buttons. When the program has ended, R runs it again. ' +
        'Save the run downloads the whole run, from its start, as a text file; Save as HTML as a web page ' +
        'with its colours. Copy link to this run copies a link that opens this page and types the lines typed ' +
        'so far again: a prepared run for a handout. The terminal fits the window: as many rows as fit its ' +
        'height, with the status line below them, and on a phone text at least 12 pixels high, with fewer ' +
        'columns: long lines wrap. Larger text makes the text larger a step at a time, up to twice its size ' +
        '(a projector); the last step gives the normal size back. Fit 80 columns puts all 80 columns across, ' +
        'at whatever size that takes. The page remembers both. Copy embed code copies an iframe that shows ' +
        'this program in another page (a course\'s): the terminal, its status and the pace controls alone. ' +
        'Pause holds the program\'s delays (its paced output) until Resume; while paused, Step shows the ' +
        'output up to its next delay, Step back the run as it was one step before, and Copy link to this run ' +
        'links to that step; Slower and Faster make its delays longer or shorter. Present fills the ' +
        'screen with the terminal, as large as its 80 by 25 screen fits, with the status and the pace ' +
        'controls; pressed again (or Esc in full screen) it leaves. Light terminal shows the terminal black ' +
        'on white, for a bright room. Show the code shows the program\'s own C++ sources beside the terminal. ' +
        'Printing the page prints the whole run.',
      noScript: 'This page runs its program with JavaScript, which is turned off.',
    },
    bg: {
      language: 'English',
      languageLabel: 'English: show the page in English',
      programsHeading: 'Програма',
      showsHeading: 'Какво показва',
      syllabus: 'Програмите по теми, в реда, в който един курс може да ги вземе.',
      siteTitle: 'bitlab: битовете на числата и знаците',
      cleared: '(Екранът беше изчистен.)',
      clearedHere: 'тук екранът беше изчистен',
      startLeftOut: '[Началото на това изпълнение е пропуснато: пазят се само последните му {amount}.]',
      siteWhat: 'Малки конзолни програми, които учат работата с битовете на цели числа и знаци. ' +
        'Всяка от тях работи тук, в терминал в страницата: въвеждайте числа, натискайте клавиши, гледайте битовете. ' +
        'Нищо не се инсталира.',
      keepAll: 'Запази всички програми за работа без мрежа',
      keeping: 'Програмите се запазват за работа без мрежа …',
      keptSome: 'Запазени са {kept} от {of} файла …',
      keptAll: 'Всички програми са запазени: отварят се и работят тук без мрежа.',
      keepFailed: 'Не всичко можа да се запази ({why}): опитайте отново с мрежа.',
      storeCleared: 'Запазените данни на сайта бяха изчистени, докато страницата беше отворена: отворете я отново и тогава запазете програмите.',
      keptMissing: 'Запазени са {kept} от {of} файла; не можаха да се запазят: {missing}. Опитайте отново с мрежа.',
      keptMark: 'запазена за работа без мрежа',
      notKept: '{name} не е запазена за работа без мрежа, а тук няма мрежа.',
      notKeptHow: 'Отворете началната страница с мрежа и натиснете „Запази всички програми за работа без мрежа“: ' +
        'тогава всяка програма се отваря тук и без мрежа.',
      toIndex: 'Всички програми',
      updateReady: 'По-нова версия на bitlab е готова: тя се отваря при следващото посещение.',
      shows: 'Показва {summary}.',
      input: 'Вход: {input}.',
      terminalRegion: 'Терминалът на {name}',
      terminalField: 'Терминалът на {name}: тук въвеждайте отговорите',
      transcript: 'Какво показва {name}',
      keys: 'Клавиши',
      // Its visible label ("Space") first, as a voice user says it.
      spaceKey: 'Space (интервал): отговаря на изчакване за клавиш',
      starting: '{name} се стартира …',
      waitsLine: '{name} чака ред: въведете го и натиснете Enter.',
      waitsKey: '{name} чака натискане на клавиш.',
      running: '{name} работи …',
      printing: '{name} извежда …',
      ended: '{name} завърши с код на изход {status}.',
      endedUsual: '{name} завърши както винаги, с код на изход {status}.',
      stopped: '{name} беше спряна (Ctrl+C).',
      failed: '{name} спря поради грешка: {why}.',
      runAgainHint: 'Натиснете R или бутона отдолу, за да я стартирате отново.',
      cannotStart: 'Тази страница не може да стартира {name}: {why} Тя работи в Chrome или Edge 80, Firefox 113, ' +
        'Safari 16.4 и всяка по-нова версия, отворена от папката на сайта или от уеб сървър.',
      partMissing: 'част от нея не се зареди (words.js, console_theme.js, page.js или xterm, page-parts или programs/{name}: всяка .bin от сървър, .js от файлове).',
      browserLacks: 'този браузър няма WebAssembly или DecompressionStream.',
      wasmFailed: 'нейният WebAssembly не се стартира ({error}).',
      runAgain: 'Стартирай {name} отново',
      save: 'Запази изпълнението',
      saveHtml: 'Запази като HTML',
      copyLink: 'Копирай връзка към това изпълнение',
      larger: 'По-голям текст',
      largerStep: 'По-голям текст ({step} от {steps})',
      normalText: 'Обикновен текст',
      fit80: 'Побери 80 колони',
      copyEmbed: 'Копирай код за вграждане',
      showCode: 'Покажи кода',
      hideCode: 'Скрий кода',
      codeOf: 'Кодът на {name}',
      copyCode: 'Копирай',
      downloadCode: 'Изтегли',
      codeCopied: '{file} е копиран.',
      codeMissing: 'Кодът не можа да се зареди: отворете страницата с мрежа и опитайте отново.',
      present: 'Представи',
      leavePresenting: 'Спри представянето',
      lightTerminal: 'Светъл терминал',
      embedCopied: 'Кодът за вграждане е копиран: поставете го в HTML на страница от курса, за да покажете {name} там.',
      openInBitlab: 'Отвори в bitlab',
      copyRefused: 'Браузърът отказа да копира тук (рамка на курс трябва да има „clipboard-write“, позволено от ' +
        'страницата ѝ): „Отвори в bitlab“ и копирайте там.',
      presentInFrame: 'Цял екран не е позволен в тази рамка (страницата ѝ трябва да позволява „fullscreen“): ' +
        '„Представи“ запълва рамката.',
      pace: 'Темпо',
      pause: 'Пауза',
      resume: 'Продължи',
      step: 'Стъпка',
      stepBack: 'Стъпка назад',
      slower: 'По-бавно',
      faster: 'По-бързо',
      paceFactor: 'закъснения \u00d7{factor}',
      paused: '{name} е на пауза: „Продължи“ продължава, „Стъпка“ показва следващата стъпка, „Стъпка назад“ – предишната.',
      linkCopied: 'Връзка към това изпълнение е копирана: тя отваря {name} и въвежда отново {count} {lines}.',
      linkCopiedAtStep: 'Връзка към тази стъпка на изпълнението е копирана: тя отваря {name}, въвежда отново ' +
        '{count} {lines} и спира на стъпка {step}.',
      line: 'ред',
      lines: 'реда',
      linkTooLong: 'Това изпълнение е твърде дълго за връзка (най-много {most} знака въведени редове): ' +
        '„Запази изпълнението“ го пази вместо това.',
      linkUnreadable: 'Редовете на връзката не можаха да се прочетат: {name} се стартира както обикновено.',
      linkTooLongToOpen: 'Тази връзка съдържа повече от {most} знака въвеждане, колкото може връзка на тази страница: ' +
        '{name} се стартира както обикновено, без нищо въведено.',
      linkTyped: 'Редовете на връзката са въведени: продължете оттук.',
      linkTyping: 'Редовете на връзката се въвеждат в {name} \u2026 Ctrl+C или Ctrl+D спира въвеждането.',
      linkKeyNotTaken: 'Този клавиш не беше приет: връзката още се въвежда. Ctrl+C или Ctrl+D спира въвеждането.',
      help: 'Въведете отговор и натиснете Enter; Backspace го поправя, стрелките наляво и надясно, Home и End ' +
        'местят курсора в него, Ctrl+U и Ctrl+W махат всичко преди курсора или една дума, стрелката нагоре ' +
        'връща по-ранен отговор. Ctrl+D на празен ред завършва входа. Ctrl+V, ' +
        'Ctrl+Shift+V и Shift+Insert поставят текст. Ctrl+C спира програмата или копира избрания текст ' +
        '(Ctrl+Shift+C също копира). Tab излиза от терминала към бутоните. Когато програмата е завършила, R я ' +
        'стартира отново. „Запази изпълнението“ изтегля цялото изпълнение от началото му като текстов файл, а ' +
        '„Запази като HTML“ — като уеб страница с цветовете му. „Копирай връзка към това изпълнение“ копира ' +
        'връзка, която отваря страницата и въвежда отново въведените досега редове: подготвено изпълнение за ' +
        'учебен материал. Терминалът се побира в прозореца: толкова редове, колкото събира височината му, с ' +
        'реда на състоянието под тях, а на телефон текст висок поне 12 пиксела, с по-малко колони: дългите ' +
        'редове се пренасят. „По-голям текст“ увеличава текста стъпка по стъпка, до двойния му размер (за ' +
        'проектор); последната стъпка връща обикновения размер. „Побери 80 колони“ слага всичките 80 колони ' +
        'по ширината, в какъвто размер е нужно. Страницата запомня и двете. „Копирай код за вграждане“ копира ' +
        'iframe, който показва програмата в друга страница (на курс): само терминала, състоянието му и ' +
        'бутоните за темпото. „Пауза“ задържа закъсненията на програмата (темпото на извеждането ѝ) до ' +
        '„Продължи“; докато е на пауза, „Стъпка“ показва изведеното до следващото закъснение, „Стъпка назад“ ' +
        'показва изпълнението, каквото беше една стъпка по-рано, а „Копирай връзка към това изпълнение“ дава ' +
        'връзка към тази стъпка; „По-бавно“ и ' +
        '„По-бързо“ удължават или скъсяват закъсненията. „Представи“ изпълва екрана с терминала, толкова ' +
        'голям, колкото събира екранът 80 на 25 знака, със състоянието и бутоните за темпото; натиснат отново ' +
        '(или Esc на цял екран), го напуска. „Светъл терминал“ показва терминала черно на бяло, за светла ' +
        'стая. „Покажи кода“ показва собствения C++ код на програмата до терминала. Отпечатването на ' +
        'страницата отпечатва цялото изпълнение.',
      noScript: 'Тази страница изпълнява програмата си с JavaScript, който е изключен.',
    },
  };

  var kStored = 'bitlab-language';

  // The language of the page: the one chosen on it, else Bulgarian where
  // the browser lists it before English, else English. Pure but for its
  // arguments (tests/web/unit/).
  function chooseLanguage(stored, preferred) {
    if (stored === 'bg' || stored === 'en') return stored;
    for (var i = 0; i < (preferred || []).length; i++) {
      var tag = String(preferred[i]).toLowerCase();
      if (tag === 'bg' || tag.indexOf('bg-') === 0) return 'bg';
      if (tag === 'en' || tag.indexOf('en-') === 0) return 'en';
    }
    return 'en';
  }

  function filled(text, values) {
    return text.replace(/\{(\w+)\}/g, function (whole, name) {
      return values && Object.prototype.hasOwnProperty.call(values, name) ? String(values[name]) : whole;
    });
  }

  var language = 'en';

  function t(key, values) {
    var text = words[language][key];
    return filled(text === undefined ? words.en[key] : text, values);
  }

  // Every marked element of the page in the language now.
  function apply(page) {
    var values = { name: page.body.dataset.program || '' };
    page.documentElement.lang = language;
    Array.prototype.forEach.call(page.querySelectorAll('[data-t]'), function (element) {
      element.textContent = t(element.dataset.t, values);
    });
    Array.prototype.forEach.call(page.querySelectorAll('[data-t-label]'), function (element) {
      element.setAttribute('aria-label', t(element.dataset.tLabel, values));
    });
    Array.prototype.forEach.call(page.querySelectorAll('[data-bg]'), function (element) {
      if (element.dataset.en === undefined) element.dataset.en = element.textContent;
      element.textContent = language === 'bg' ? element.dataset.bg : element.dataset.en;
    });
    // The page's description (a meta element's content) too.
    Array.prototype.forEach.call(page.querySelectorAll('[data-bg-content]'), function (element) {
      if (element.dataset.enContent === undefined) element.dataset.enContent = element.getAttribute('content');
      element.setAttribute('content', language === 'bg' ? element.dataset.bgContent : element.dataset.enContent);
    });
    var toggle = page.getElementById('language');
    if (toggle !== null) {
      toggle.textContent = t('language');
      toggle.lang = language === 'bg' ? 'en' : 'bg';
      toggle.setAttribute('aria-label', t('languageLabel'));
    }
  }

  var listeners = [];

  function setLanguage(chosen, page) {
    language = chosen;
    apply(page);
    listeners.forEach(function (heard) { heard(language); });
  }

  // On a page: the language chosen, the page in it, and the switch wired.
  function start(page, storage, preferred) {
    var stored = null;
    try {
      stored = storage.getItem(kStored);
    } catch (error) { /* storage refused: the browser's preference */ }
    setLanguage(chooseLanguage(stored, preferred), page);
    var toggle = page.getElementById('language');
    if (toggle !== null) {
      toggle.addEventListener('click', function () {
        var next = language === 'bg' ? 'en' : 'bg';
        try {
          storage.setItem(kStored, next);
        } catch (error) { /* not remembered, still in force */ }
        setLanguage(next, page);
      });
    }
  }

  var exported = {
    chooseLanguage: chooseLanguage,
    filled: filled,
    words: words,
    t: t,
    language: function () { return language; },
    onChange: function (heard) { listeners.push(heard); },
    start: start,
  };
  if (typeof document !== 'undefined') {
    var storage = null;
    try {
      storage = window.localStorage;
    } catch (error) { /* refused: nothing remembered */ }
    start(document, storage || { getItem: function () { return null; }, setItem: function () {} },
      navigator.languages || [navigator.language]);
  }
  return exported;
});
