#!/usr/bin/env python3
"""Writes the 24 monster tables (assets/tables/*.csv) from a few curve parameters.

Retune by editing WORLDS and KINDS below, run this script, and commit the CSVs it writes.
`--check` only compares: it exits 1 when the committed tables differ from what the
parameters give (so a hand edit of a CSV is noticed). assets/tables/README.md explains the
intent of every parameter.
"""
import argparse
import math
import pathlib
import sys

WAVES = 30            # rows per wave table; the final-boss row is always the last
MID_BOSS_WAVE = 15    # the mid-boss row ("Normal" -1)
FINAL_BOSS_WAVE = WAVES
POOL_PER_KIND = 20    # the spawner holds 20 monsters of each kind
MONSTER_BASE_HP = 15  # added by the game to every "HP" value

# Per kind: share of hit points, attack and speed relative to a normal monster, the first wave
# it appears in, and its share of a wave once fully phased in (over PHASE_IN waves).
# Order is the stat-table order of the game: normal, slow, fast, bomb, group.
KINDS = {
    "Normal": dict(hp=1.00, att=1.0, speed=0.55, first=1, share=None),  # fills the rest
    "Slow":   dict(hp=2.20, att=1.6, speed=0.32, first=5, share=0.20),
    "Fast":   dict(hp=0.60, att=0.8, speed=0.95, first=3, share=0.22),
    "Bomb":   dict(hp=0.80, att=5.0, speed=0.70, first=9, share=0.12),  # one big hit, then gone
    "Group":  dict(hp=0.45, att=0.5, speed=0.60, first=7, share=0.22),  # arrive in threes
}
PHASE_IN = 4
SPEED_GROWTH = 0.005  # per wave, on top of each kind's base speed
EARLY_WAVES = 20      # a world's "hp_early" share of hit points at wave 1 rises to the full curve by this wave

# Per world: a normal monster's total hit points in wave 1 and their growth per wave; its
# attack in wave 1 and the step per wave; a speed factor; wave sizes of the first and the
# last ordinary wave; permanent gold of wave 1 and wave 29 (the payout if that is the last
# wave started), the mid-boss bonus factor, the win payout; diamonds.
WORLDS = {
    1: dict(hp=45, hp_growth=1.08, att=5, att_step=0.5, speed=1.00,
            count_first=16, count_last=60, gold_first=20, gold_last=400, gold_mid=1.5, gold_win=500,
            dia_mid=5, dia_win=25),
    2: dict(hp=440, hp_growth=1.148, hp_early=0.13, att=10, att_step=1.0, speed=1.15,
            count_first=20, count_last=70, gold_first=10, gold_last=500, gold_mid=1.5, gold_win=600,
            dia_mid=6, dia_win=30),
    3: dict(hp=850, hp_growth=1.149, hp_early=0.10, att=14, att_step=1.2, speed=1.25,
            count_first=20, count_last=80, gold_first=20, gold_last=800, gold_mid=1.5, gold_win=1200,
            dia_mid=8, dia_win=60),
    4: dict(hp=1440, hp_growth=1.157, hp_early=0.10, att=18, att_step=1.5, speed=1.35,
            count_first=20, count_last=88, gold_first=30, gold_last=1500, gold_mid=1.5, gold_win=400000,
            dia_mid=10, dia_win=90),
}
GOLD_CURVE = 1.0  # 1: payouts rise evenly with the wave (> 1: slowly at first, faster towards the end)
DIA_EVERY = 5     # an ordinary wave pays one diamond per this many waves reached


def ordinary_waves():
    return [w for w in range(1, WAVES + 1) if w not in (MID_BOSS_WAVE, FINAL_BOSS_WAVE)]


def progress(w):
    """0 at wave 1, 1 at the last ordinary wave."""
    return (w - 1) / (FINAL_BOSS_WAVE - 2)


def round10(x):
    return int(round(x / 10.0)) * 10


def wave_counts(world, w):
    p = WORLDS[world]
    total = int(round(p["count_first"] + (p["count_last"] - p["count_first"]) * progress(w)))
    counts = {}
    for kind, k in KINDS.items():
        if k["share"] is None or w < k["first"]:
            counts[kind] = 0
            continue
        ramp = min(1.0, (w - k["first"] + 1) / PHASE_IN)
        n = total * k["share"] * ramp
        counts[kind] = 3 * int(round(n / 3)) if kind == "Group" else int(round(n))
    counts["Normal"] = total - sum(counts.values())
    # Before the other kinds have phased in, normal monsters alone fill a wave only up to the
    # pool: the wave is that much smaller.
    if counts["Normal"] > POOL_PER_KIND:
        total -= counts["Normal"] - POOL_PER_KIND
        counts["Normal"] = POOL_PER_KIND
    # Keep at least one normal monster and respect the pool.
    while counts["Normal"] < 1:
        counts["Fast"] -= 1
        counts["Normal"] += 1
    for kind in counts:
        if counts[kind] > POOL_PER_KIND:
            raise SystemExit(f"world {world} wave {w}: {counts[kind]} {kind} exceeds the pool of {POOL_PER_KIND}")
    return total, counts


def wave_gold(world, w):
    p = WORLDS[world]
    return round10(p["gold_first"] + (p["gold_last"] - p["gold_first"]) * progress(w) ** GOLD_CURVE)


def wave_rows(world):
    p = WORLDS[world]
    rows = []
    for w in range(1, WAVES + 1):
        if w == FINAL_BOSS_WAVE:
            rows.append(dict(Wave=w, Total=1, Normal=0, Fast=0, Slow=0, Bomb=0, Group=-1,
                             WaveGold=p["gold_win"], WaveDia=p["dia_win"]))
        elif w == MID_BOSS_WAVE:
            rows.append(dict(Wave=w, Total=1, Normal=-1, Fast=0, Slow=0, Bomb=0, Group=0,
                             WaveGold=round10(wave_gold(world, w) * p["gold_mid"]), WaveDia=p["dia_mid"]))
        else:
            total, c = wave_counts(world, w)
            rows.append(dict(Wave=w, Total=total, Normal=c["Normal"], Fast=c["Fast"], Slow=c["Slow"],
                             Bomb=c["Bomb"], Group=c["Group"], WaveGold=wave_gold(world, w), WaveDia=w // DIA_EVERY))
    return rows


def stat_rows(world, kind):
    p = WORLDS[world]
    k = KINDS[kind]
    rows = []
    for w in range(1, WAVES + 1):
        early = p.get("hp_early", 1.0)
        ramp = early + (1 - early) * min(1.0, (w - 1) / (EARLY_WAVES - 1))
        total_hp = p["hp"] * p["hp_growth"] ** (w - 1) * k["hp"] * ramp
        hp = max(1, int(round(total_hp)) - MONSTER_BASE_HP)
        att = max(1, int(round((p["att"] + p["att_step"] * (w - 1)) * k["att"])))
        speed = k["speed"] * p["speed"] * (1 + SPEED_GROWTH * (w - 1))
        rows.append(dict(Wave=w, HP=hp, Att=att, Speed=f"{speed:.2f}"))  # always with a decimal point
    return rows


def csv_text(rows):
    columns = list(rows[0].keys())
    lines = [",".join(columns)] + [",".join(str(r[c]) for c in columns) for r in rows]
    return "\n".join(lines) + "\n"


def tables():
    out = {}
    for world in WORLDS:
        out[f"Wr{world}_MonsterType Count.csv"] = csv_text(wave_rows(world))
        for kind in KINDS:
            out[f"Wr{world}_{kind}MonsterStat.csv"] = csv_text(stat_rows(world, kind))
    return out


def main():
    here = pathlib.Path(__file__).resolve().parent
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", type=pathlib.Path, default=here.parent / "assets" / "tables")
    parser.add_argument("--check", action="store_true", help="compare only; exit 1 on a difference")
    args = parser.parse_args()

    differ = []
    for name, text in tables().items():
        path = args.out / name
        if args.check:
            if not path.exists() or path.read_text() != text:
                differ.append(name)
            continue
        args.out.mkdir(parents=True, exist_ok=True)
        path.write_text(text)
    if args.check:
        for name in differ:
            print(f"differs from the parameters: {name}")
        return 1 if differ else 0
    print(f"wrote {len(tables())} tables to {args.out}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
