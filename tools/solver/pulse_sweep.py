#!/usr/bin/env python3
"""Sweeps periodic press patterns for one level and writes the best winning replay.

Levels whose controls are worked in a rhythm (a charged portal pulsed as balls arrive, a cannon
fired at every loaded ball, two charged portals taken in turns) need more presses than the
general search in solve.py tries. A candidate here is, per pulsed button, a start step, a period
and a hold (press for `hold` steps every `period` steps until the horizon), plus optional buttons
held from a fixed step to the end. Candidates are drawn at random from the given ranges, then
refined around the best; each is played headless by the tumbleworks binary. The winner is
replayed once more with its recorded result to prove it, and can seed solve.py (--start).

    tools/solver/pulse_sweep.py --binary build/debug/src/app/tumbleworks --level L05_02 \
        --pulse Blue --period 20:90 --hold 5:60 --budget 60 --out assets/Replays/L05_02.replay.json

--pulse may be repeated (one pattern per button, each with its own start and hold; the period is
shared when --shared-period is given, and the second button's start then follows the first's
release when --alternate is given). --keep Button@step holds a button from that step on.
"""

import argparse
import concurrent.futures
import json
import os
import random
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from solve import FIRST_PLAY_STEP, STEPS_PER_SECOND, normalise, play, replay_json, score  # noqa: E402


def span(text):
    low, _, high = text.partition(":")
    return int(low), int(high or low)


def windows_for(candidate, pulses, keeps, horizon_step):
    windows = [(button, step, None) for button, step in keeps]
    for button, (start, period, hold) in zip(pulses, candidate):
        step = start
        while step < horizon_step:
            windows.append((button, step, step + hold))
            step += period
    return normalise(windows)


def draw(rng, args, pulses):
    period = rng.randint(*args.period)
    candidate = []
    for i, _ in enumerate(pulses):
        hold = rng.randint(*args.hold)
        hold = min(hold, period - 2)
        if i > 0 and args.alternate:
            start = candidate[0][0] + candidate[0][2] + rng.randint(0, 6)
        else:
            start = rng.randint(*args.start)
        candidate.append((start, period if (args.shared_period or i == 0) else rng.randint(*args.period), hold))
    return candidate


def nudge(rng, best, args):
    out = []
    for start, period, hold in best:
        scale = rng.choice([1, 3, 8])
        start = max(FIRST_PLAY_STEP - 30, start + rng.randint(-scale, scale))
        period = max(args.period[0], min(args.period[1], period + rng.randint(-scale, scale)))
        hold = max(2, min(period - 2, hold + rng.randint(-scale, scale)))
        out.append((start, period, hold))
    if args.shared_period:
        out = [(s, out[0][1], h) for s, _, h in out]
    if args.alternate and len(out) > 1:
        first = out[0]
        gap = best[1][0] - (best[0][0] + best[0][2])
        out[1] = (first[0] + first[2] + max(0, gap + rng.randint(-2, 2)), out[1][1], out[1][2])
    return out


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--binary", required=True)
    parser.add_argument("--level", required=True)
    parser.add_argument("--pulse", action="append", required=True, help="a button pressed in a rhythm")
    parser.add_argument("--keep", action="append", default=[], help="Button@step: held from that step on")
    parser.add_argument("--start", type=span, default=(FIRST_PLAY_STEP, FIRST_PLAY_STEP + 90),
                        help="range of first-press steps, low:high")
    parser.add_argument("--period", type=span, default=(20, 120), help="range of periods in steps, low:high")
    parser.add_argument("--hold", type=span, default=(4, 60), help="range of hold lengths in steps, low:high")
    parser.add_argument("--shared-period", action="store_true")
    parser.add_argument("--alternate", action="store_true", help="the second button starts as the first releases")
    parser.add_argument("--horizon", type=float, default=90.0, help="seconds of pattern after the start")
    parser.add_argument("--budget", type=float, default=60.0, help="wall-clock seconds to search")
    parser.add_argument("--jobs", type=int, default=min(6, os.cpu_count() or 1))
    parser.add_argument("--frames", type=int, default=8000)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()

    rng = random.Random(args.seed)
    keeps = []
    for keep in args.keep:
        button, _, step = keep.partition("@")
        keeps.append((button, int(step or FIRST_PLAY_STEP + 1)))
    horizon_step = FIRST_PLAY_STEP + int(args.horizon * STEPS_PER_SECOND)
    workdir = tempfile.mkdtemp(prefix="tw-pulse-")

    best, best_outcome, runs = None, None, 0
    deadline = time.monotonic() + args.budget
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        pending = {}
        while time.monotonic() < deadline:
            while len(pending) < args.jobs:
                if best is None or rng.random() < 0.35:
                    candidate = draw(rng, args, args.pulse)
                else:
                    candidate = nudge(rng, best, args)
                windows = windows_for(candidate, args.pulse, keeps, horizon_step)
                future = pool.submit(play, args.binary, args.level, windows, args.frames, workdir)
                pending[future] = candidate
            done, _ = concurrent.futures.wait(pending, return_when=concurrent.futures.FIRST_COMPLETED)
            for future in done:
                candidate = pending.pop(future)
                outcome = future.result()
                runs += 1
                if score(outcome) > score(best_outcome):
                    best, best_outcome = candidate, outcome
                    print(f"run {runs}: time_left={outcome[1]:.2f} medal={outcome[2]} "
                          f"(start, period, hold)={candidate}", flush=True)
        for future in pending:
            future.cancel()

    if not best_outcome or not best_outcome[0]:
        print(f"{args.level}: no winning pattern in {runs} runs", file=sys.stderr)
        return 1
    windows = windows_for(best, args.pulse, keeps, horizon_step)
    # Presses after the level ended change nothing; keep the replay to the steps that mattered.
    data = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "Gameplay",
                        "SceneData", args.level + ".asset.json")
    with open(data) as f:
        time_limit = json.load(f)["fields"].get("m_timeLimit", 45)
    end_step = FIRST_PLAY_STEP + int((time_limit - best_outcome[1] + 1) * STEPS_PER_SECOND)
    trimmed = [(b, p, r if r is None or r < end_step else None) for b, p, r in windows if p < end_step]
    result = {"outcome": "success", "time_left": round(best_outcome[1], 2), "medal": best_outcome[2]}
    check = play(args.binary, args.level, trimmed, args.frames, workdir, result)
    if check is not None and check[3] == 0:
        windows = trimmed
    else:  # slow motion near the end stretched the run past the estimate: keep every press
        check = play(args.binary, args.level, windows, args.frames, workdir, result)
    if check is None or check[3] != 0:
        print(f"{args.level}: the best pattern did not replay to its result", file=sys.stderr)
        return 1
    os.makedirs(os.path.dirname(os.path.abspath(args.out)), exist_ok=True)
    with open(args.out, "w") as f:
        json.dump(replay_json(args.level, windows, result), f, indent=1)
        f.write("\n")
    print(f"{args.level}: best time_left={best_outcome[1]:.2f} medal={best_outcome[2]} after {runs} runs -> {args.out}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
