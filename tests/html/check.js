// Run inside a rendered one-page infobase, after its content: follows what
// a reader would follow and writes one line per finding, "CHECK ok ..." or
// "CHECK FAIL ...", into a pre element that the dumped page carries.
(function () {
  const lines = [];
  const check = (ok, what) => lines.push('CHECK ' + (ok ? 'ok ' : 'FAIL ') + what);
  const fragment = (a) => a.getAttribute('href').slice(1);

  // The contents link to every level, and every entry lands on one.
  const levels = [...document.querySelectorAll('main section.level')];
  const entries = [...document.querySelectorAll('nav.toc a[href^="#"]')];
  const listed = new Set(entries.map(fragment));
  check(levels.length > 0, 'levels ' + levels.length);
  for (const level of levels)
    check(listed.has(level.id), 'contents list level ' + level.id);
  for (const entry of entries) {
    const target = document.getElementById(fragment(entry));
    check(target !== null && target.matches('section.level'), 'contents entry lands ' + fragment(entry));
  }

  // A jump link, followed, makes its destination the target.
  const jumps = [...document.querySelectorAll('main a.jump[href^="#"]')];
  check(jumps.length > 0, 'jump links ' + jumps.length);
  for (const jump of jumps) {
    jump.click();
    const target = document.querySelector(':target');
    check(target !== null && target.id === fragment(jump) && target.matches('.destination'),
          'jump link lands ' + fragment(jump));
  }

  // Pop-up windows and notes: closed, their window takes no room; opened
  // from their summary, it shows.
  const windows = [...document.querySelectorAll('main details.popup, main details.note')];
  check(windows.length > 0, 'windows ' + windows.length);
  for (const details of windows) {
    const window = details.querySelector(':scope > .window');
    const closed = !details.open && window.getBoundingClientRect().height === 0;
    details.querySelector(':scope > summary').click();
    const opened = details.open && window.getBoundingClientRect().height > 0;
    check(closed && opened, 'window opens ' + details.dataset.window);
  }

  // Hidden text takes no room.
  for (const hidden of document.querySelectorAll('main .hd'))
    check(hidden.getBoundingClientRect().height === 0, 'hidden text hidden');

  const report = document.createElement('pre');
  report.id = 'checks';
  report.textContent = '\n' + lines.join('\n') + '\n';
  document.body.appendChild(report);
})();
