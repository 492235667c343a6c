"""The balance report's figures on a hand-written career (tests/scripts/career_fixture.jsonl):
ten battles, world 2 won on the third try after a bonus stage, world 3 never won, world 4 never
opened, a stray line and fields missing or added."""
import importlib.machinery
import importlib.util
import pathlib
import sys
import unittest

HERE = pathlib.Path(__file__).resolve().parent
SCRIPT = HERE.parent.parent / "scripts" / "balance-report"


def load_report():
    loader = importlib.machinery.SourceFileLoader("balance_report", str(SCRIPT))
    module = importlib.util.module_from_spec(importlib.util.spec_from_loader(loader.name, loader))
    loader.exec_module(module)
    return module


report = load_report()


def fixture():
    with open(HERE / "career_fixture.jsonl") as f:
        return report.parse_lines(f)


class CareerFigures(unittest.TestCase):
    @staticmethod
    def career_of_fixture():
        return report.career_figures(fixture()[0])

    def setUp(self):
        self.battles, self.summary, self.skipped = fixture()
        self.career = report.career_figures(self.battles)
        self.cells = self.career["cells"]

    def test_reads_defensively(self):
        self.assertEqual(len(self.battles), 10)
        self.assertEqual(self.skipped, 1)
        self.assertTrue(self.summary["summary"])
        # battle 9: waves not a number, abilities null, runes without grades, equipped short
        s = self.career["series"]
        self.assertEqual((s["waves"][8], s["abilities"][8], s["equipped"][8]), (0, 0, [1, 1, 0, 0, 0]))

    def test_opens_first_wins_and_tries(self):
        cases = [  # mode, world, opens, first win, its try, played, wins
            ("normal", 1, 0, 2, 2, 2, 1),
            ("normal", 2, 2, 6, 3, 3, 1),  # the bonus stage at battle 3 is no try
            ("normal", 3, 6, None, None, 4, 0),
            ("normal", 4, None, None, None, 0, 0),
            ("hard", 1, 0, None, None, 0, 0),
            ("hard", 2, None, None, None, 0, 0),
        ]
        for mode, world, opens, first, tries, played, wins in cases:
            with self.subTest(mode=mode, world=world):
                c = self.cells[(mode, world)]
                self.assertEqual((c["opens"], c["first_win"], c["first_win_try"], c["played"], c["wins"]),
                                 (opens, first, tries, played, wins))

    def test_longest_stall_runs_to_the_end(self):
        # progress at 2 (world 1 won, world 2 open), 5 (world 2, wave 24 after 20) and 6 (world 2
        # won, world 3 open); 7..10 has none (world 3: 18, then 17, ?, 16 waves)
        self.assertEqual(self.career["stall"], {"length": 4, "from": 7, "to_end": True})

    def test_stall_edges(self):
        cases = [  # progress battles, last battle, all won, expected
            ([], 40, False, {"length": 40, "from": 1, "to_end": True}),
            ([31], 35, False, {"length": 30, "from": 1, "to_end": False}),
            ([5, 40], 90, True, {"length": 34, "from": 6, "to_end": False}),  # nothing left to win after 40
            ([5, 40], 90, False, {"length": 50, "from": 41, "to_end": True}),
        ]
        for events, last, done, expected in cases:
            with self.subTest(events=events, last=last, done=done):
                self.assertEqual(report.longest_stall(events, last, done), expected)


class OverCareers(unittest.TestCase):
    def test_spread_counts_never_as_not_reached(self):
        s = report.spread([8, None, 4, None, 6])
        self.assertEqual((s["median"], s["q1"], s["min"], s["max"], s["never"]), (8, 6, 4, report.INF, 2))
        self.assertEqual(report.fmt_spread(s), "8 (6–never; 4–never)")
        self.assertEqual(report.spread([None, None, 3])["median"], report.INF)

    def test_verdicts(self):
        careers = [report.career_figures(fixture()[0])]
        rows, stall = report.bot_figures("frugal", careers)
        targets = {
            "opens": {("frugal", "normal", 2): (1, 3), ("frugal", "normal", 3): (8, 9),
                      ("frugal", "normal", 4): (5, 10), ("frugal", "hard", 2): (35, 60)},
            "first_win": {("frugal", "normal", 2): (None, 5), ("frugal", "normal", 3): (4, None)},
            "first_win_try": {("frugal", "normal", 1): (3, None)}, "ahead_of": {}, "stuck_after": {"frugal": 3},
            "pressure": {"frugal": {"hurt_before": 25, "hurt_share": 0.5, "losing_wave": (10, 28)}},
            "page_2_by": {"frugal": 8},
        }
        report.judge(rows, [stall], 10, targets)
        by = {(r["mode"], r["world"]): r["verdict"] for r in rows}
        self.assertEqual(by[("normal", 1)], "MISS: first win on try early: 2 < 3")
        self.assertEqual(by[("normal", 2)], "MISS: first win late: 6 > 5")
        self.assertEqual(by[("normal", 3)], "MISS: opens early: 6 < 8")  # never won: no bound above
        self.assertEqual(by[("normal", 4)], "MISS: opens late: not reached by most careers")
        self.assertTrue(by[("hard", 2)].startswith("? opens: not reached in 10 battles"))
        # a stretch of 4 without progress; the one battle at the final boss (the world-1 win)
        # carries no hit points; page 2 never bought
        self.assertEqual([t for ok, t in stall["checks"] if ok is not True],
                         ["1 of 1 careers stuck", "hurt in 0%", "page 2 bought late: not reached by most careers"])

    def test_pressure_counts_hits_before_the_wave(self):
        def battle(waves, result, lost):
            return {"battle": 1, "world": 2, "mode": "normal", "result": result, "waves": waves, "hp_lost": lost}
        lines = [battle(30, "lose", [0] * 23 + [5] + [0] * 6),   # hurt in wave 24: before 25
                 battle(30, "win", [0] * 24 + [40] + [0] * 5),   # hurt first in wave 25
                 battle(12, "lose", [0] * 11 + [500]),
                 dict(battle(30, "win", [9] * 30), mode="bonus"),  # a bonus stage is no battle in a world
                 dict(battle(30, "win", [0] * 30), world=4, farming=True),
                 dict(battle(30, "win", [0, 3] + [0] * 28), world=4, farming=True)]
        for i, line in enumerate(lines):
            line["battle"] = i + 1
        p = report.pressure_figures([report.career_figures(lines)])
        self.assertEqual((p["boss_battles"], p["hurt_before_boss"], p["lost_battles"]), (4, 2, 2))
        self.assertEqual((p["payout_boss_battles"], p["payout_hurt_before_boss"]), (2, 1))
        self.assertEqual(p["losing_wave"], 21)
        # the payout battles are shown beside the share they are part of
        _, stall = report.bot_figures("steady+greedy", [report.career_figures(lines)])
        self.assertEqual(report.stall_cells(stall, 40)[4], "2/4 (50%); payout battles 1/2")

    def test_counts_battles_played_for_the_payout(self):
        # only a true "farming" counts; the fixture's lines have none
        lines = [{"battle": 1, "world": 4, "mode": "normal", "result": "win", "waves": 30, "farming": True},
                 {"battle": 2, "world": 2, "mode": "hard", "result": "lose", "waves": 9, "farming": False},
                 {"battle": 3, "world": 4, "mode": "normal", "result": "win", "waves": 30, "farming": "yes"}]
        careers = [report.career_figures(lines), CareerFigures.career_of_fixture()]
        _, stall = report.bot_figures("steady+greedy", careers)
        self.assertEqual((stall["farming"], stall["battles"]), (1, 13))
        self.assertEqual(report.stall_cells(stall, 40)[7], "1/13 (8%)")


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
