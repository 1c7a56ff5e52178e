#!/usr/bin/python3
"""What a screen reader on Linux is told about Navlore's windows, read through AT-SPI.

    atspi-test.py NAVLORE SAVE_WRITER [--dump FILE]

Run inside tests/hosts/atspi-session.sh (an X server, a D-Bus session and the accessibility bus
of its own). Starts NAVLORE (the Qt host) with a Tallomar 4 save written by SAVE_WRITER
(navlore_page_save), with per-user folders of its own, and checks, with no edit mode and in each
of the four: every control that takes the focus has a name or a label; a field's name is its
label's text as spoken (without the label's colon); the list is named for what it lists. A dialog
is announced by its caption; the menu bar holds its items; without a save, 저장 shows a message
box announced by its caption and its text. With --dump, writes the main window's tree in
character mode as text.
"""

import os
import subprocess
import sys
import tempfile
import time

import dbus
import pyatspi

# Roles of the controls a person moves the focus to.
CONTROL_ROLES = {
    pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_RADIO_BUTTON, pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY,
    pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_LIST, pyatspi.ROLE_LIST_BOX, pyatspi.ROLE_CHECK_BOX,
}

# The four edit modes: the button that starts one, the list's name in it, and the label of the
# first value edit (with its colon) as the mode sets it.
MODES = [
    ('인물 에디트', '인물 목록', '체력'),
    ('함대 에디트', '함대 목록', None),
    ('도시 에디트', '도시 목록', None),
    ('아이템 에디트', '아이템 목록', None),
]

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print('FAIL: ' + what, file=sys.stderr)


def wait_for(what, condition, seconds=120):
    """Polls condition until it gives a true value; a generous deadline only against a hang."""
    deadline = time.monotonic() + seconds
    while True:
        try:
            value = condition()
        except Exception:  # the tree changes under the walk: look again
            value = None
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError('waited in vain for ' + what)
        time.sleep(0.05)


def spoken(text):
    """A label's text as a name: spaces run together, no trailing colon."""
    text = ' '.join(text.split())
    if text.endswith(':'):
        text = text[:-1].rstrip()
    return text


def walk(node, depth=0):
    yield node, depth
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from walk(child, depth + 1)


def states(node):
    return node.getState()


def showing_controls(frame):
    for node, _ in walk(frame):
        st = states(node)
        if (node.getRole() in CONTROL_ROLES and st.contains(pyatspi.STATE_FOCUSABLE)
                and st.contains(pyatspi.STATE_SHOWING)):
            yield node


def labelled_by(node):
    for relation in node.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            return relation.getTarget(0)
    return None


def find(frame, role, name):
    for node, _ in walk(frame):
        if node.getRole() == role and node.name == name:
            return node
    return None


def check_names(frame, where):
    count = 0
    for node in showing_controls(frame):
        count += 1
        role = node.getRoleName()
        label = labelled_by(node)
        label_text = spoken(label.name) if label is not None else ''
        check(node.name.strip() != '' or label_text != '',
              '%s: a %s without a name' % (where, role))
        # A label left empty by the mode (a field the mode does not use, a share without a
        # holder): the name comes from the field's group or the form. Qt on Linux names a combo
        # box by the entry it shows and ties its label through the relation alone, which is what
        # a screen reader reads for it.
        if label_text and node.getRole() != pyatspi.ROLE_COMBO_BOX:
            check(node.name == label_text,
                  '%s: %s named %r, its label reads %r' % (where, role, node.name, label.name))
    check(count > 10, '%s: only %d controls take the focus' % (where, count))


def value_of(node):
    try:
        return node.queryText().getText(0, -1)
    except NotImplementedError:
        return None


def press_later(node, pid):
    """Asks for node's first action (a menu item's command, a button's press) without waiting for
    the answer: a command that opens a modal window answers only once that window is closed."""
    session = dbus.SessionBus()
    address = session.get_object('org.a11y.Bus', '/org/a11y/bus').GetAddress(
        dbus_interface='org.a11y.Bus')
    bus = dbus.bus.BusConnection(str(address))
    daemon = bus.get_object('org.freedesktop.DBus', '/org/freedesktop/DBus')
    name = next(n for n in bus.list_names() if n.startswith(':') and daemon.GetConnectionUnixProcessID(
        n, dbus_interface='org.freedesktop.DBus') == pid)
    bus.get_object(name, node.path, introspect=False).DoAction(
        dbus.Int32(0), dbus_interface='org.a11y.atspi.Action', ignore_reply=True)
    bus.flush()


def windows_of(program, desktop):
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.get_process_id() == program.pid:
            return [app.getChildAtIndex(j) for j in range(app.childCount)]
    return []


def check_announced(program, desktop, roles, name, text):
    """A modal window that the last command opened: its role, its name (the caption) and, for a
    message box, its description (the text); closed with its first button."""
    found = wait_for(name, lambda: next((w for w in windows_of(program, desktop)
                                         if w.name == name), None))
    check(found.getRole() in roles, '%s is a %s' % (name, found.getRoleName()))
    if text is not None:
        check(found.description == text, '%s says %r' % (name, found.description))
    button = next(n for n, _ in walk(found) if n.getRole() == pyatspi.ROLE_PUSH_BUTTON)
    button.queryAction().doAction(0)
    wait_for(name + ' closed',
             lambda: all(w.name != name for w in windows_of(program, desktop)))


def dump(frame, path):
    lines = []
    for node, depth in walk(frame):
        st = states(node)
        if not st.contains(pyatspi.STATE_SHOWING) and depth > 0:
            continue
        line = '  ' * depth + node.getRoleName()
        if node.name:
            line += ' "%s"' % node.name
        if node.description:
            line += ' (%s)' % node.description
        if node.getRole() in (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY):
            line += ' = "%s"' % (value_of(node) or '')
        label = labelled_by(node)
        if label is not None and label.name:
            line += ' labelled by "%s"' % label.name
        flags = [name for name, state in (('focusable', pyatspi.STATE_FOCUSABLE),
                                          ('checked', pyatspi.STATE_CHECKED),
                                          ('selected', pyatspi.STATE_SELECTED),
                                          ('disabled', None))
                 if (state is not None and st.contains(state))
                 or (state is None and not st.contains(pyatspi.STATE_ENABLED))]
        if flags:
            line += ' [' + ', '.join(flags) + ']'
        lines.append(line)
    with open(path, 'w', encoding='utf-8') as f:
        f.write('# The main window in character mode with a generated Tallomar 4 save, as a screen\n'
                '# reader reads it through AT-SPI: role "name" (description) = value, the label\n'
                '# it is labelled by, and states. Written by tests/hosts/atspi-test.py --dump.\n')
        f.write('\n'.join(lines) + '\n')


def main():
    navlore, save_writer = sys.argv[1], sys.argv[2]
    dump_file = sys.argv[4] if len(sys.argv) > 4 and sys.argv[3] == '--dump' else None
    # The accessibility bus answers before anything asks it.
    wait_for('the accessibility bus', lambda: subprocess.run(
        ['dbus-send', '--session', '--print-reply', '--dest=org.a11y.Bus', '/org/a11y/bus',
         'org.a11y.Bus.GetAddress'], capture_output=True).returncode == 0)
    with tempfile.TemporaryDirectory() as home:
        save = os.path.join(home, 'savedat3.tm4')
        subprocess.run([save_writer, save], check=True)
        env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, 'config'),
                   XDG_DATA_HOME=os.path.join(home, 'data'),
                   XDG_CACHE_HOME=os.path.join(home, 'cache'),
                   QT_QPA_PLATFORM='xcb', QT_ACCESSIBILITY='1',
                   QT_LINUX_ACCESSIBILITY_ALWAYS_ON='1')
        program = subprocess.Popen([navlore, save], env=env)
        try:
            run(program, dump_file)
        finally:
            program.terminate()
            program.wait()
        # Without a save, 저장 says why in a message box.
        program = subprocess.Popen([navlore], env=env)
        try:
            desktop = pyatspi.Registry.getDesktop(0)
            frame = wait_for('the main window', lambda: next(
                (w for w in windows_of(program, desktop) if w.getRole() == pyatspi.ROLE_FRAME),
                None))
            press_later(wait_for('저장', lambda: find(frame, pyatspi.ROLE_MENU_ITEM, '저장(S)...')),
                        program.pid)
            check_announced(program, desktop, (pyatspi.ROLE_ALERT, pyatspi.ROLE_DIALOG),
                            'Tallomar 에디터',
                            '파일에 저장할 수 없습니다.\n열려 있는 세이브파일이 없습니다.')
        finally:
            program.terminate()
            program.wait()
    if failures:
        print('%d failures' % len(failures), file=sys.stderr)
        return 1
    print('AT-SPI: every control named')
    return 0


def run(program, dump_file):
    desktop = pyatspi.Registry.getDesktop(0)

    def the_frame():
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.get_process_id() == program.pid:
                for j in range(app.childCount):
                    frame = app.getChildAtIndex(j)
                    if frame.getRole() == pyatspi.ROLE_FRAME and frame.name.endswith(
                            'Tallomar 에디터'):
                        return frame
        check(program.poll() is None, 'navlore ended')
        return None

    frame = wait_for('the main window on the accessibility bus', the_frame)
    wait_for('the form', lambda: find(frame, pyatspi.ROLE_PUSH_BUTTON, '인물 에디트'))
    check_names(frame, 'no mode')
    check(find(frame, pyatspi.ROLE_LIST, '목록') is not None, 'no mode: the list is "목록"')

    for button, list_name, first_label in MODES:
        find(frame, pyatspi.ROLE_PUSH_BUTTON, button).queryAction().doAction(0)
        wait_for(list_name, lambda: find(frame, pyatspi.ROLE_LIST, list_name))
        if first_label:
            wait_for('the value edits named in ' + button,
                     lambda: find(frame, pyatspi.ROLE_TEXT, first_label))
        check_names(frame, button)
        if button == '인물 에디트' and dump_file:
            dump(frame, dump_file)

    # A dialog is announced by its caption, a message box by its caption and its text.
    about = next(n for n, _ in walk(frame)
                 if n.getRole() == pyatspi.ROLE_MENU_ITEM and n.name == 'Navlore 정보(A)...')
    press_later(about, program.pid)
    check_announced(program, desktop, (pyatspi.ROLE_DIALOG,), 'Tallomar 에디터 정보', None)

    # The menu bar: menus and their items, named without their mnemonic '&'.
    menus = [node for node, _ in walk(frame) if node.getRole() == pyatspi.ROLE_MENU_BAR]
    check(len(menus) == 1, 'one menu bar')
    if menus:
        names = [menus[0].getChildAtIndex(i).name for i in range(menus[0].childCount)]
        for name in ('열기(O)...', '저장(S)...', '타 버전 에디트', '종료(X)'):
            check(name in names, 'the menu bar has %r (it has %r)' % (name, names))


if __name__ == '__main__':
    sys.exit(main())
