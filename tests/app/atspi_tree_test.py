#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The program as a screen reader meets it.

Starts the program on a private X server (Xvfb) with a private session bus and the desktop's
accessibility bus (at-spi2-core), and reads its windows over AT-SPI with pyatspi, as Orca does:
the three fields must be named by their labels, nothing that takes the focus may lack a name,
and the hidden button must not be there at all. Then it works the dialog through AT-SPI alone:
types initials, presses "Berechnen", reads the message box, presses "OK" and "Beenden".

Usage: atspi_tree_test.py PROGRAM. Exits 77 (skipped) when Xvfb, D-Bus, at-spi2-core or pyatspi
are missing. Every process it starts runs in its own process group and is ended on the way out.
"""

import datetime
import importlib.util
import os
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SKIPPED = 77
LAUNCHER_PLACES = ("/usr/libexec/at-spi-bus-launcher", "/usr/lib/at-spi2-core/at-spi-bus-launcher")

FIELD_LABELS = ["Datum Geburtstag:", "Initialen des Namens:", "Enddatum der Berechnung:"]
BUTTONS = ["Beenden", "Berechnen", "Kurven...", "Speichern"]
HIDDEN_BUTTON = "Was ist Zyklotag"


def log(*parts):
    print(*parts, flush=True)


# ---------------------------------------------------------------------------------------------
# The reader: runs in a child process whose environment points at the private buses.


def read_and_operate(program_name):
    import pyatspi

    failures = []

    def check(condition, what):
        if not condition:
            failures.append(what)
            log("FAIL:", what)
        return condition

    def states(node):
        return node.getState()

    def focusable(node):
        return states(node).contains(pyatspi.STATE_FOCUSABLE)

    def labelled_by(node):
        names = []
        for relation in node.getRelationSet():
            if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
                names += [(relation.getTarget(i).getRole(), relation.getTarget(i).name)
                          for i in range(relation.getNTargets())]
        return names

    def subtree(node, depth=0):
        yield node, depth
        if depth < 30:
            for i in range(node.childCount):
                child = node.getChildAtIndex(i)
                if child is not None:
                    yield from subtree(child, depth + 1)

    def show(window):
        for node, depth in subtree(window):
            flags = [s for s, state in (("focusable", pyatspi.STATE_FOCUSABLE), ("showing", pyatspi.STATE_SHOWING))
                     if states(node).contains(state)]
            extra = ""
            labels = labelled_by(node)
            if labels:
                extra += " labelled-by=%r" % [name for _, name in labels]
            if node.description:
                extra += " description=%r" % node.description
            log("  " * depth + "%s %r %s%s" % (node.getRoleName(), node.name, ",".join(flags), extra))

    def unnamed_focusable(window):
        return ["%s in %r" % (node.getRoleName(), window.name) for node, _ in subtree(window)
                if focusable(node) and not node.name.strip()]

    def windows_of(app):
        try:
            app.clearCache()
        except Exception:
            pass
        return [app.getChildAtIndex(i) for i in range(app.childCount) if app.getChildAtIndex(i) is not None]

    def wait_for(what, find, seconds=20):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            found = find()
            if found is not None:
                return found
            time.sleep(0.2)
        raise TimeoutError("no %s within %d s" % (what, seconds))

    def the_app():
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == program_name:
                return app
        return None

    def press(node):
        action = node.queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        log("pressing %r (actions %s)" % (node.name, names))
        action.doAction(names.index("Press") if "Press" in names else 0)

    app = wait_for("application %r on the accessibility bus" % program_name, the_app)

    def check_curves_window(fields, by_name):
        """Opens the curves window with "Kurven...", reads it, and moves the day cursor with the
        keyboard: the chart, a picture, must say the cursor's day and say the new one."""
        from gi.repository import GLib

        if not check(len(fields) == 3 and "Kurven..." in by_name, "no birth date field or no \"Kurven...\""):
            return
        fields[0].queryEditableText().setTextContents("03.08.1960")
        press(by_name["Kurven..."])

        def curves():
            for window in windows_of(app):
                if window.name.startswith("Zyklotag \u2013 Kurven"):
                    return window
            return None

        window = wait_for("curves window", curves, 10)
        log("The curves window:")
        show(window)
        nodes = [node for node, _ in subtree(window)]
        unnamed = unnamed_focusable(window)
        check(not unnamed, "unnamed: %s" % unnamed)
        check(window.getRole() == pyatspi.ROLE_FRAME, "curves window role %s" % window.getRoleName())
        # Qt names a combo box by its value on this desktop; its label names it by relation.
        for control in ("Woche zurück", "Heute", "Woche vor", "Zeitraum:", "Bild speichern...", "Drucken..."):
            check(any(focusable(node) and (control in node.name or control in [n for _, n in labelled_by(node)])
                      for node in nodes), "no focusable %r in the curves window" % control)
        # The chart is the one that has the focus on opening.
        focused = [node for node in nodes if states(node).contains(pyatspi.STATE_FOCUSED)]
        if not check(len(focused) == 1, "focused in the curves window: %r" % [n.name for n in focused]):
            return
        chart = focused[0]
        log("chart: %r, description %r" % (chart.name, chart.description))
        check(chart.getRole() == pyatspi.ROLE_CHART, "chart role %s" % chart.getRoleName())
        # The program runs on the real clock: the cursor stands on today.
        today = datetime.date.today()
        check(chart.name.startswith(today.strftime("%d.%m.%Y"), 3) and "Physisch" in chart.name,
              "chart named %r" % chart.name)
        check(chart.description.strip() != "", "chart without a description")
        status = [node for node in nodes if node.getRole() == pyatspi.ROLE_LABEL and node.name == chart.name]
        check(len(status) == 1, "no status line reading %r" % chart.name)

        # What a screen reader hears: the name changes the bridge sends.
        heard = []

        def on_name(event):
            heard.append((event.source.getRoleName(), event.source.name))

        pyatspi.Registry.registerEventListener(on_name, "object:property-change:accessible-name")
        try:
            before = chart.name
            pyatspi.Registry.generateKeyboardEvent(0xFF53, None, pyatspi.KEY_SYM)  # Right
            deadline = time.monotonic() + 10
            context = GLib.MainContext.default()
            next_day = (today + datetime.timedelta(days=1)).strftime("%d.%m.%Y")
            while time.monotonic() < deadline and not any(next_day in name for _, name in heard):
                while context.pending():
                    context.iteration(False)
                time.sleep(0.05)
        finally:
            pyatspi.Registry.deregisterEventListener(on_name, "object:property-change:accessible-name")
        log("heard after Right: %r" % heard)
        check(any(role == "chart" and name.startswith(next_day, 3) and "Physisch" in name for role, name in heard),
              "no name change of the chart to %s heard after Right (before: %r)" % (next_day, before))
        check(any(role == "label" and name.startswith(next_day, 3) for role, name in heard),
              "no name change of the status line to %s heard after Right" % next_day)

    def main_dialog():
        for window in windows_of(app):
            if window.name == "Zyklotag" and window.getRole() != pyatspi.ROLE_ALERT and window.childCount >= 9:
                return window
        return None

    dialog = wait_for("main dialog with its controls", main_dialog)
    log("The main dialog as the accessibility bus shows it:")
    show(dialog)
    nodes = [node for node, _ in subtree(dialog)]

    fields = [node for node in nodes
              if node.getRole() in (pyatspi.ROLE_SPIN_BUTTON, pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY)
              and focusable(node)]
    check([field.name for field in fields] == FIELD_LABELS,
          "fields named %r, expected %r" % ([field.name for field in fields], FIELD_LABELS))
    for field, label in zip(fields, FIELD_LABELS):
        labels = labelled_by(field)
        check(labels == [(pyatspi.ROLE_LABEL, label)], "field %r labelled by %r" % (field.name, labels))

    buttons = [node.name for node in nodes if node.getRole() == pyatspi.ROLE_PUSH_BUTTON and focusable(node)]
    check(sorted(buttons) == sorted(BUTTONS), "buttons %r" % buttons)
    check(all(node.name != HIDDEN_BUTTON for node in nodes), "the hidden button is in the tree")
    unnamed = unnamed_focusable(dialog)
    check(not unnamed, "unnamed: %s" % unnamed)

    # Working the dialog through the accessibility bus alone.
    initials = fields[1] if len(fields) == 3 else None
    if check(initials is not None, "no initials field to type into"):
        initials.queryEditableText().setTextContents("KM")
        shown = initials.queryText().getText(0, -1)
        check(shown == "KM", "initials field shows %r after typing KM" % shown)

    by_name = {node.name: node for node in nodes if node.getRole() == pyatspi.ROLE_PUSH_BUTTON}
    # Both dates stand at today, which the calculation refuses with an error box.
    press(by_name["Berechnen"])

    def alert():
        for window in windows_of(app):
            if window.getRole() in (pyatspi.ROLE_ALERT, pyatspi.ROLE_DIALOG) and window.name != "Zyklotag":
                return window
        return None

    box = wait_for("message box", alert, 10)
    log("The message box:")
    show(box)
    box_nodes = [node for node, _ in subtree(box)]
    check(box.getRole() == pyatspi.ROLE_ALERT, "message box role %s" % box.getRoleName())
    check(box.name.strip() != "", "message box without a title")
    images = [node.name for node in box_nodes if node.getRole() == pyatspi.ROLE_IMAGE]
    check(images == ["Fehler"], "message box images %r" % images)
    unnamed = unnamed_focusable(box)
    check(not unnamed, "unnamed: %s" % unnamed)
    ok = [node for node in box_nodes if node.getRole() == pyatspi.ROLE_PUSH_BUTTON and node.name == "OK"]
    if check(len(ok) == 1, "message box has no single OK button"):
        press(ok[0])
        wait_for("message box to close", lambda: None if alert() else True, 10)

    check_curves_window(fields, by_name)
    press(by_name["Beenden"])
    return 1 if failures else 0


# ---------------------------------------------------------------------------------------------
# The stage: private X server and buses, the program, the reader; all ended on the way out.


def missing_tools():
    missing = [tool for tool in ("Xvfb", "dbus-daemon", "dbus-send") if not shutil.which(tool)]
    if not any(os.access(place, os.X_OK) for place in LAUNCHER_PLACES):
        missing.append("at-spi-bus-launcher (at-spi2-core)")
    if importlib.util.find_spec("pyatspi") is None:
        missing.append("pyatspi for %s" % sys.executable)
    return missing


def read_line(stream, seconds):
    """The first line a child writes, or '' after the time is up."""
    deadline = time.monotonic() + seconds
    data = b""
    while b"\n" not in data and time.monotonic() < deadline:
        ready, _, _ = select.select([stream], [], [], max(0.0, deadline - time.monotonic()))
        if not ready:
            break
        chunk = os.read(stream.fileno() if hasattr(stream, "fileno") else stream, 256)
        if not chunk:
            break
        data += chunk
    return data.split(b"\n")[0].decode().strip()


def living_members(pgid):
    """The processes of a group that still run (zombies waiting for their parent do not count)."""
    members = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % entry) as stat:
                fields = stat.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        if int(fields[2]) == pgid and fields[0] != "Z":
            members.append(int(entry))
    return members


def end_group(process, name):
    """Ends the process and all it started in its group: SIGTERM, then SIGKILL."""
    for sig in (signal.SIGTERM, signal.SIGKILL):
        if not living_members(process.pid):
            break
        try:
            os.killpg(process.pid, sig)
        except ProcessLookupError:
            break
        deadline = time.monotonic() + 5
        while living_members(process.pid) and time.monotonic() < deadline:
            time.sleep(0.1)
    try:
        process.wait(5)
    except subprocess.TimeoutExpired:
        pass
    if living_members(process.pid):
        log("could not end %s" % name)


# The line the program ends with when it cannot open its window on the display it was given.
WINDOW_FAILURE = "das Fenster kann nicht geöffnet werden"


def stage(program):
    missing = missing_tools()
    if missing:
        log("skipped, missing: " + ", ".join(missing))
        return SKIPPED
    result, window_failed = attempt(program)
    if window_failed:
        # The X server, not the program, is what this test does not check: a second private
        # server, once, and said so.
        log("the program could not reach its private X server; once more on a new one")
        result, _ = attempt(program)
    return result


def attempt(program):
    """One run on fresh servers: the reader's result, and whether the program could not open its
    window at all."""
    started = []
    workdir = tempfile.mkdtemp(prefix="zyklotag-atspi-")
    try:
        os.chmod(workdir, 0o700)
        # Xvfb picks a free display itself and tells which.
        read_end, write_end = os.pipe()
        # Without -noreset the server resets whenever its last client leaves, and drops whoever
        # connects meanwhile: the accessibility bus's launcher connects and leaves just as the
        # program starts. The audit lines say who came and went, for a failure's report.
        xvfb_log = open(os.path.join(workdir, "xvfb.log"), "w")
        xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x800x24", "-nolisten", "tcp",
                                 "-noreset", "-audit", "4"],
                                pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=xvfb_log,
                                start_new_session=True)
        xvfb_log.close()
        started.append((xvfb, "Xvfb"))
        os.close(write_end)
        display = read_line(read_end, 20)
        os.close(read_end)
        if not display.isdigit():
            log("Xvfb did not start")
            return 1, False

        env = {key: value for key, value in os.environ.items()
               if key not in ("DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS", "QT_QPA_PLATFORM", "WAYLAND_DISPLAY")}
        env.update(DISPLAY=":" + display, XDG_RUNTIME_DIR=workdir, HOME=workdir, LANG="C.UTF-8", LC_ALL="C.UTF-8")
        bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--nopidfile", "--print-address=1"],
                               env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, start_new_session=True)
        started.append((bus, "dbus-daemon"))
        address = read_line(bus.stdout, 20)
        if not address:
            log("the session bus did not start")
            return 1, False
        env["DBUS_SESSION_BUS_ADDRESS"] = address

        # The accessibility bus comes up on demand; ask for it before the program starts, so
        # that the program finds it at once.
        asked = subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
                                "org.a11y.Bus.GetAddress"], env=env, capture_output=True, text=True, timeout=20)
        if asked.returncode != 0:
            log("no accessibility bus: " + asked.stderr.strip())
            return 1, False

        app_env = dict(env, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb")
        if "ASAN_OPTIONS" in app_env:
            # libxkbcommon-x11 hands strndup() atom names that are not NUL-terminated, which
            # strndup() allows; strict string checks would stop the program at the start of
            # any X11 session. This is the one test on a real X server.
            app_env["ASAN_OPTIONS"] += ":strict_string_checks=0"
        app_log = open(os.path.join(workdir, "program.log"), "w")
        app = subprocess.Popen([os.path.abspath(program)], env=app_env, stdout=app_log, stderr=subprocess.STDOUT,
                               start_new_session=True, cwd=workdir)
        started.append((app, "the program"))

        try:
            reader = subprocess.run([sys.executable, os.path.abspath(__file__), "--read",
                                     os.path.basename(program)], env=env, timeout=120)
            result = reader.returncode
        except subprocess.TimeoutExpired:
            log("the reader did not finish in time")
            result = 1

        code = None
        try:
            code = app.wait(10)
            if code != 0:
                log("the program ended with %d" % code)
                result = result or 1
        except subprocess.TimeoutExpired:
            log("the program did not end on \"Beenden\"")
            result = result or 1
        app_log.close()
        with open(os.path.join(workdir, "program.log")) as output:
            text = output.read().strip()
            if text:
                log("program output:\n" + text)
        if result:
            with open(os.path.join(workdir, "xvfb.log")) as server:
                log("X server's log:\n" + server.read().strip())
        return result, code == 1 and WINDOW_FAILURE in text
    finally:
        for process, name in reversed(started):
            end_group(process, name)
        shutil.rmtree(workdir, ignore_errors=True)


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--read":
        try:
            return read_and_operate(sys.argv[2])
        except Exception as error:  # a timeout or a broken tree: report it, fail the test
            log("FAIL: %s: %s" % (type(error).__name__, error))
            return 1
    if len(sys.argv) != 2:
        log(__doc__)
        return 2
    return stage(sys.argv[1])


if __name__ == "__main__":
    sys.exit(main())
