#!/usr/bin/env python3
"""Searches RED/BLUE press schedules for one level and writes the best winning replay.

Each candidate is a short list of press windows (button, press step, release step). Candidates
are played headless by the tumbleworks binary (--headless --replay), many at once over the cores;
the search keeps the best run (most time left) and mostly mutates it, sometimes trying a fresh
random schedule. The winner is replayed once more with its recorded result to prove it.

    tools/solver/solve.py --binary build/debug/src/app/tumbleworks --level L01_01 \
        --buttons Red --budget 60 --out assets/Replays/L01_01.replay.json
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


def replay_json(level, windows, result=None):
    events = []
    for button, press, release in windows:
        events.append({"step": press, "action": "press", "button": button})
        if release is not None:
            events.append({"step": release, "action": "release", "button": button})
    events.sort(key=lambda e: (e["step"], e["action"] != "release"))
    replay = {"format": 1, "level": level, "events": events}
    if result is not None:
        replay["result"] = result
    return replay


def normalise(windows):
    """Windows of one button must not overlap: merge them in step order."""
    out = []
    for button in sorted({w[0] for w in windows}):
        spans = sorted((p, r) for b, p, r in windows if b == button)
        merged = []
        for press, release in spans:
            if merged and (merged[-1][1] is None or press <= merged[-1][1] + 1):
                last = merged[-1]
                merged[-1] = (last[0], None if release is None or last[1] is None else max(last[1], release))
            else:
                merged.append((press, release))
        out.extend((button, p, r) for p, r in merged)
    return out


def random_schedule(rng, buttons, horizon):
    windows = []
    for _ in range(rng.randint(1, 3)):
        press = rng.randint(FIRST_PLAY_STEP, FIRST_PLAY_STEP + horizon)
        release = None if rng.random() < 0.3 else press + rng.randint(10, 12 * STEPS_PER_SECOND)
        windows.append((rng.choice(buttons), press, release))
    return normalise(windows)


def mutate(rng, windows, buttons, horizon):
    windows = list(windows)
    choice = rng.random()
    if choice < 0.15 and len(windows) < 6:
        windows.append(random_schedule(rng, buttons, horizon)[0])
    elif choice < 0.25 and len(windows) > 1:
        windows.pop(rng.randrange(len(windows)))
    else:
        i = rng.randrange(len(windows))
        button, press, release = windows[i]
        scale = rng.choice([2, 10, 40])
        press = max(FIRST_PLAY_STEP - 30, press + rng.randint(-scale, scale))
        if release is not None:
            release = max(press + 2, release + rng.randint(-scale, scale))
        windows[i] = (button, press, release)
    return normalise(windows)


def play(binary, level, windows, frames, workdir, result=None):
    """Runs one candidate; returns (success, time_left, medal) or None when it did not finish."""
    fd, path = tempfile.mkstemp(suffix=".replay.json", dir=workdir)
    with os.fdopen(fd, "w") as f:
        json.dump(replay_json(level, windows, result), f)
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


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--binary", required=True)
    parser.add_argument("--level", required=True)
    parser.add_argument("--buttons", default="Red,Blue", help="buttons the level uses, comma separated")
    parser.add_argument("--budget", type=float, default=60.0, help="wall-clock seconds to search")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 1)
    parser.add_argument("--frames", type=int, default=8000, help="frames per run (60 per second)")
    parser.add_argument("--horizon", type=float, default=20.0, help="seconds after the start to place presses in")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--start", help="a replay whose events seed the search")
    parser.add_argument("--out", required=True)
    args = parser.parse_args()

    rng = random.Random(args.seed)
    buttons = args.buttons.split(",")
    horizon = int(args.horizon * STEPS_PER_SECOND)
    workdir = tempfile.mkdtemp(prefix="tw-solver-")

    best, best_outcome = None, None
    seeds = [[(b, FIRST_PLAY_STEP + 1, None)] for b in buttons]
    if args.start:
        with open(args.start) as f:
            start = json.load(f)
        open_press = {}
        windows = []
        for e in start["events"]:
            if e["action"] == "press":
                open_press[e["button"]] = e["step"]
            elif e["action"] == "release" and e["button"] in open_press:
                windows.append((e["button"], open_press.pop(e["button"]), e["step"]))
        windows += [(b, s, None) for b, s in open_press.items()]
        seeds.insert(0, normalise(windows))

    deadline = time.monotonic() + args.budget
    runs = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        pending = {}
        while time.monotonic() < deadline or not best_outcome:
            while len(pending) < args.jobs:
                if seeds:
                    candidate = seeds.pop(0)
                elif best is None or rng.random() < 0.25:
                    candidate = random_schedule(rng, buttons, horizon)
                else:
                    candidate = mutate(rng, best, buttons, horizon)
                pending[pool.submit(play, args.binary, args.level, candidate, args.frames, workdir)] = candidate
            done, _ = concurrent.futures.wait(pending, return_when=concurrent.futures.FIRST_COMPLETED)
            for future in done:
                candidate = pending.pop(future)
                outcome = future.result()
                runs += 1
                if score(outcome) > score(best_outcome):
                    best, best_outcome = candidate, outcome
                    print(f"run {runs}: time_left={outcome[1]:.2f} medal={outcome[2]} {candidate}", flush=True)
            if time.monotonic() > deadline + args.budget:
                break
        for future in pending:
            future.cancel()

    if not best_outcome or not best_outcome[0]:
        print(f"{args.level}: no winning schedule in {runs} runs", file=sys.stderr)
        return 1
    result = {"outcome": "success", "time_left": round(best_outcome[1], 2), "medal": best_outcome[2]}
    check = play(args.binary, args.level, best, args.frames, workdir, result)
    if check is None or check[3] != 0:
        print(f"{args.level}: the best schedule did not replay to its result", file=sys.stderr)
        return 1
    os.makedirs(os.path.dirname(os.path.abspath(args.out)), exist_ok=True)
    with open(args.out, "w") as f:
        json.dump(replay_json(args.level, best, result), f, indent=1)
        f.write("\n")
    print(f"{args.level}: best time_left={best_outcome[1]:.2f} medal={best_outcome[2]} after {runs} runs -> {args.out}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
