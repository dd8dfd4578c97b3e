#!/usr/bin/env python3
"""Searches RED/BLUE press schedules and element touches for levels and writes the best winning replays.

A candidate is a short list of press windows (button, press step, release step) and, where touches
are searched, of element touches (step, element path) that recolour an element as a player's tap
does. Candidates are played headless by the tumbleworks binary (--headless --replay), many at once
over the cores; the search keeps the best run (most time left) and mostly mutates it, sometimes
trying a fresh random schedule. The winner loses its trailing events that change nothing (presses
after the level's end), is replayed once more with its recorded result to prove it, and the medal
it reached is printed per level.

    tools/solver/solve.py --binary build/debug/src/app/tumbleworks --level L01_01 --budget 60
    tools/solver/solve.py --binary build/debug/src/app/tumbleworks --area 2 --touches auto
    tools/solver/solve.py --binary ... --level L02_01 --verify    # re-record the shipped replay
    tools/solver/solve.py --binary ... --level L02_01 --sweep 5   # the replay with late starts

An area is found as the game finds it: Gameplay/AreaNN names its level data assets, each of which
names its scene data, which names the scene. Replays go to assets/Replays/<scene>.replay.json
unless --out names a file (one level) or a folder.
"""

import argparse
import concurrent.futures
import json
import os
import random
import re
import subprocess
import sys
import tempfile
import time

STEPS_PER_SECOND = 60
# The camera glide, the countdown delay and the countdown: input before this does nothing.
FIRST_PLAY_STEP = 4 * STEPS_PER_SECOND
RESULT_LINE = re.compile(r"level (\S+) (success|fail) time_left=([0-9.]+) medal=(\w+)")
ASSETS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")
# Element templates a touch can recolour; emitters, goals and blockers are not elements.
NOT_ELEMENTS = ("BallEmitter", "BallGoal", "MagnetBlocker")


def read_json(relative):
    with open(os.path.join(ASSETS, relative)) as f:
        return json.load(f)


def area_scenes(area):
    """The scene names of an area's levels (area counted from 1, as in Gameplay/Area01)."""
    data = read_json(f"Gameplay/Area{area:02d}.asset.json")
    scenes = []
    for level_path in data["fields"]["m_levels"]:
        level = read_json(level_path + ".asset.json")
        scene_data = read_json(level["fields"]["m_sceneData"] + ".asset.json")
        scenes.append(scene_data["fields"]["m_scene"]["Name"])
    return scenes


def template_elements(template):
    """(path below the template's root, colour) of the components in a template that are elements."""
    found = []

    def walk(obj, path):
        if "template" in obj:
            for sub, colour in template_elements(obj["template"]):
                found.append(("/".join(p for p in (path, sub) if p), colour))
        for c in obj.get("components", []):
            if "m_elementType" in c.get("fields", {}):
                found.append((path, c["fields"]["m_elementType"]))
        for child in obj.get("children", []):
            walk(child, "/".join(p for p in (path, child.get("name", "GameObject")) if p))

    walk(read_json(template + ".template.json")["objects"][0], "")
    return found


def scene_elements(level):
    """(path, colour) of the level scene's interactive elements, paths as replays name them."""
    scene = read_json(f"Scenes/{level}.scene.json")
    found = []

    def walk(obj, prefix):
        name = obj.get("name")
        template = obj.get("template", "")
        if name is None and template:
            name = read_json(template + ".template.json")["objects"][0].get("name", "GameObject")
        path = f"{prefix}/{name}" if prefix else name
        if template.startswith("Templates/Elements/") and not template.endswith(NOT_ELEMENTS):
            for sub, colour in template_elements(template):
                for o in obj.get("overrides", []):
                    if o.get("path", "") == sub:
                        colour = o.get("fields", {}).get("m_elementType", colour)
                found.append(("/".join(p for p in (path, sub) if p), colour))
        for child in obj.get("children", []):
            walk(child, path)

    for obj in scene.get("objects", []):
        walk(obj, "")
    return found


def replay_json(level, candidate, result=None):
    windows, touches = candidate
    events = []
    for button, press, release in windows:
        events.append({"step": press, "action": "press", "button": button})
        if release is not None:
            events.append({"step": release, "action": "release", "button": button})
    for step, element in touches:
        events.append({"step": step, "action": "toggle", "element": element})
    # A touch before a press in the same step, so the recoloured element takes the press.
    order = {"release": 0, "toggle": 1, "press": 2}
    events.sort(key=lambda e: (e["step"], order[e["action"]]))
    replay = {"format": 1, "level": level, "events": events}
    if result is not None:
        replay["result"] = result
    return replay


def parse_replay(replay):
    open_press = {}
    windows, touches = [], []
    for e in replay["events"]:
        if e["action"] == "press":
            open_press.setdefault(e["button"], e["step"])
        elif e["action"] == "release" and e["button"] in open_press:
            windows.append((e["button"], open_press.pop(e["button"]), e["step"]))
        elif e["action"] == "toggle":
            touches.append((e["step"], e["element"]))
    windows += [(b, s, None) for b, s in open_press.items()]
    return normalise((windows, touches))


def normalise(candidate):
    """Windows of one button must not overlap: merge them in step order. Touches sorted, at most 4."""
    windows, touches = candidate
    out = []
    for button in sorted({w[0] for w in windows}):
        # A window held to the end (release None) sorts after one released at the same step.
        spans = sorted(((p, r) for b, p, r in windows if b == button),
                       key=lambda span: (span[0], span[1] is None, span[1] or 0))
        merged = []
        for press, release in spans:
            if merged and (merged[-1][1] is None or press <= merged[-1][1] + 1):
                last = merged[-1]
                merged[-1] = (last[0], None if release is None or last[1] is None else max(last[1], release))
            else:
                merged.append((press, release))
        out.extend((button, p, r) for p, r in merged)
    return out, sorted(touches)[:4]


def random_window(rng, buttons, horizon):
    press = rng.randint(FIRST_PLAY_STEP, FIRST_PLAY_STEP + horizon)
    release = None if rng.random() < 0.3 else press + rng.randint(10, 12 * STEPS_PER_SECOND)
    return (rng.choice(buttons), press, release)


def random_touch(rng, elements, horizon):
    return (rng.randint(FIRST_PLAY_STEP, FIRST_PLAY_STEP + horizon), rng.choice(elements))


def random_schedule(rng, buttons, elements, horizon):
    windows = [random_window(rng, buttons, horizon) for _ in range(rng.randint(1, 3))]
    touches = [random_touch(rng, elements, horizon) for _ in range(rng.randint(0, 2))] if elements else []
    return normalise((windows, touches))


def shift(rng, step, floor):
    return max(floor, step + rng.randint(-1, 1) * rng.choice([2, 10, 40]) + rng.randint(-2, 2))


def mutate(rng, candidate, buttons, elements, horizon):
    windows, touches = list(candidate[0]), list(candidate[1])
    choice = rng.random()
    if elements and choice < 0.2:
        if touches and rng.random() < 0.6:
            i = rng.randrange(len(touches))
            if rng.random() < 0.25:
                touches.pop(i)
            else:
                touches[i] = (shift(rng, touches[i][0], FIRST_PLAY_STEP - 30), touches[i][1])
        else:
            touches.append(random_touch(rng, elements, horizon))
    elif choice < 0.35 and len(windows) < 6:
        windows.append(random_window(rng, buttons, horizon))
    elif choice < 0.45 and len(windows) > 1:
        windows.pop(rng.randrange(len(windows)))
    elif windows:
        i = rng.randrange(len(windows))
        button, press, release = windows[i]
        press = shift(rng, press, FIRST_PLAY_STEP - 30)
        if release is not None:
            release = max(press + 2, shift(rng, release, press + 2))
            if rng.random() < 0.05:
                release = None
        windows[i] = (button, press, release)
    else:
        windows.append(random_window(rng, buttons, horizon))
    return normalise((windows, touches))


def play(binary, level, candidate, frames, workdir, result=None):
    """Runs one candidate; returns (success, time_left, medal, exit code) or None when it did not end."""
    fd, path = tempfile.mkstemp(suffix=".replay.json", dir=workdir)
    with os.fdopen(fd, "w") as f:
        json.dump(replay_json(level, candidate, result), f)
    try:
        proc = subprocess.run(
            [binary, "--headless", "--replay", path, "--frames", str(frames), "--data-dir", workdir,
             "--log-level", "info"],
            capture_output=True, text=True, timeout=600)
    finally:
        os.unlink(path)
    for line in (proc.stdout + proc.stderr).splitlines():
        m = RESULT_LINE.search(line)
        if m and m.group(1) == level:
            return m.group(2) == "success", float(m.group(3)), m.group(4), proc.returncode
    return None


def score(outcome):
    if outcome is None or not outcome[0]:
        return -1.0
    return outcome[1]


def write_replay(path, level, candidate, result):
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    with open(path, "w") as f:
        json.dump(replay_json(level, candidate, result), f, indent=1)
        f.write("\n")


def trim(args, level, candidate, outcome, workdir):
    """Drops the latest event (a touch, or a window with its press) for as long as the run still ends
    exactly as before: a search leaves presses after the level's end that change nothing."""
    windows, touches = candidate
    while windows or touches:
        latest = max([(w[1], "window", i) for i, w in enumerate(windows)] +
                     [(t[0], "touch", i) for i, t in enumerate(touches)])
        _, kind, i = latest
        trial = (windows[:i] + windows[i + 1:], touches) if kind == "window" else \
            (windows, touches[:i] + touches[i + 1:])
        if not trial[0]:
            break
        check = play(args.binary, level, trial, args.frames, workdir)
        if check is None or check[:3] != outcome[:3]:
            break
        windows, touches = trial
    return windows, touches


def prove(args, level, candidate, outcome, workdir, out):
    """Replays the candidate with its result recorded; writes it when the game agrees."""
    result = {"outcome": "success", "time_left": round(outcome[1], 2), "medal": outcome[2]}
    check = play(args.binary, level, candidate, args.frames, workdir, result)
    if check is None or check[3] != 0:
        print(f"{level}: the schedule did not replay to its result", file=sys.stderr)
        return False
    write_replay(out, level, candidate, result)
    return True


def solve(args, level, out, workdir):
    rng = random.Random(args.seed)
    elements = []
    colours = set()
    for path, colour in scene_elements(level):
        colours.add(colour)
        if args.touches == "auto" or (args.touches not in ("off", "auto") and path.split("/")[-1] in
                                      args.touches.split(",")):
            elements.append(path)
    # With touches any colour may end up driving an element; otherwise only the scene's colours do.
    buttons = args.buttons.split(",") if args.buttons else sorted(colours if not elements else {"Red", "Blue"})
    horizon = int(args.horizon * STEPS_PER_SECOND)

    best, best_outcome = None, None
    seeds = [([(b, FIRST_PLAY_STEP + 1, None)], []) for b in buttons]
    seeds.append(([(b, FIRST_PLAY_STEP + 1, None) for b in buttons], []))
    for start in [args.start, out]:
        if start and os.path.exists(start):
            with open(start) as f:
                seeds.insert(0, parse_replay(json.load(f)))

    deadline = time.monotonic() + args.budget
    runs = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        pending = {}
        while time.monotonic() < deadline or not best_outcome:
            while len(pending) < args.jobs:
                if seeds:
                    candidate = seeds.pop(0)
                elif best is None or rng.random() < 0.25:
                    candidate = random_schedule(rng, buttons, elements, horizon)
                else:
                    candidate = mutate(rng, best, buttons, elements, horizon)
                pending[pool.submit(play, args.binary, level, candidate, args.frames, workdir)] = candidate
            done, _ = concurrent.futures.wait(pending, return_when=concurrent.futures.FIRST_COMPLETED)
            for future in done:
                candidate = pending.pop(future)
                outcome = future.result()
                runs += 1
                if score(outcome) > score(best_outcome):
                    best, best_outcome = candidate, outcome
                    if args.verbose:
                        print(f"  run {runs}: time_left={outcome[1]:.2f} medal={outcome[2]} {candidate}", flush=True)
            if time.monotonic() > deadline + args.budget:
                break
        for future in pending:
            future.cancel()

    if not best_outcome or not best_outcome[0]:
        print(f"{level}: no winning schedule in {runs} runs")
        return None
    best = trim(args, level, best, best_outcome, workdir)
    if not prove(args, level, best, best_outcome, workdir, out):
        return None
    print(f"{level}: medal={best_outcome[2]} time_left={best_outcome[1]:.2f} after {runs} runs -> {out}", flush=True)
    return best_outcome


def scene_data_path(level):
    return os.path.join(ASSETS, "Gameplay", "SceneData", f"{level}.asset.json")


def set_limits(level, time_left):
    """Medal limits from the best run: gold within a few per cent of it, silver a quarter slower,
    bronze at twice the best run's playing time and three seconds more (a first careful try)."""
    path = scene_data_path(level)
    with open(path) as f:
        data = json.load(f)
    fields = data["fields"]
    used = fields["m_timeLimit"] - time_left
    fields["m_goldTimeLimit"] = round(time_left - max(0.5, 0.05 * used), 1)
    fields["m_silverTimeLimit"] = round(time_left - 0.25 * used - 1.0, 1)
    fields["m_bronzeTimeLimit"] = round(max(1.0, time_left - used - 3.0), 1)
    with open(path, "w") as f:
        json.dump(data, f, indent=2)
        f.write("\n")
    print(f"{level}: limits gold={fields['m_goldTimeLimit']} silver={fields['m_silverTimeLimit']} "
          f"bronze={fields['m_bronzeTimeLimit']} of {fields['m_timeLimit']} s")


def verify(args, level, out, workdir):
    """Plays the level's replay again and records the result it reaches now."""
    with open(out) as f:
        candidate = parse_replay(json.load(f))
    outcome = play(args.binary, level, candidate, args.frames, workdir)
    if outcome is None or not outcome[0]:
        print(f"{level}: the replay no longer wins ({'no end' if outcome is None else 'fail'})")
        return None
    if not prove(args, level, candidate, outcome, workdir, out):
        return None
    print(f"{level}: medal={outcome[2]} time_left={outcome[1]:.2f} (re-recorded) -> {out}")
    return outcome


def sweep(args, level, out, workdir):
    """The replay with every event put off by 0 .. N seconds: how much slack a slower player has."""
    with open(out) as f:
        windows, touches = parse_replay(json.load(f))
    delays = [s * STEPS_PER_SECOND // 2 for s in range(int(args.sweep * 2) + 1)]
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        futures = [pool.submit(play, args.binary, level,
                               ([(b, p + d, None if r is None else r + d) for b, p, r in windows],
                                [(s + d, e) for s, e in touches]), args.frames, workdir) for d in delays]
        for d, future in zip(delays, futures):
            o = future.result()
            text = "no end" if o is None else f"{'success' if o[0] else 'fail'} time_left={o[1]:.2f} medal={o[2]}"
            print(f"{level}: +{d / STEPS_PER_SECOND:.1f} s {text}")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--binary", required=True)
    which = parser.add_mutually_exclusive_group(required=True)
    which.add_argument("--level", help="one level scene, for instance L02_01")
    which.add_argument("--area", type=int, help="every level of an area, counted from 1 (Gameplay/AreaNN)")
    parser.add_argument("--buttons", help="buttons to press, comma separated (default: the colours in play)")
    parser.add_argument("--touches", default="off",
                        help="element touches to search: off, auto (every element) or element names")
    parser.add_argument("--budget", type=float, default=60.0, help="wall-clock seconds to search per level")
    parser.add_argument("--jobs", type=int, default=min(6, os.cpu_count() or 1))
    parser.add_argument("--frames", type=int, default=8000, help="frames per run (60 per second)")
    parser.add_argument("--horizon", type=float, default=20.0, help="seconds after the start to place presses in")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--start", help="a replay whose events seed the search")
    parser.add_argument("--out", help="replay file (one level) or folder (default assets/Replays)")
    parser.add_argument("--verify", action="store_true", help="re-record the existing replay instead of searching")
    parser.add_argument("--sweep", type=float, help="play the existing replay late by up to this many seconds")
    parser.add_argument("--set-limits", action="store_true",
                        help="write the medal limits into the level's scene data from the best run")
    parser.add_argument("--verbose", action="store_true")
    args = parser.parse_args()

    levels = [args.level] if args.level else area_scenes(args.area)
    workdir = tempfile.mkdtemp(prefix="tw-solver-")
    failures = 0
    for level in levels:
        if args.out and (args.out.endswith(".json") and len(levels) == 1):
            out = args.out
        else:
            out = os.path.join(args.out or os.path.join(ASSETS, "Replays"), f"{level}.replay.json")
        if args.sweep is not None:
            sweep(args, level, out, workdir)
            continue
        outcome = verify(args, level, out, workdir) if args.verify else solve(args, level, out, workdir)
        if outcome is not None and args.set_limits:
            # The medal the replay records depends on the limits: record it again under the new ones.
            set_limits(level, outcome[1])
            outcome = verify(args, level, out, workdir)
        failures += outcome is None
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
