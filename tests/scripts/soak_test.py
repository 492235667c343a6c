"""scripts/soak's judgement of a career's memory, on resident-memory series measured from
`pipkeep career` under the sanitizer build (kB every 5 s)."""
import importlib.machinery
import importlib.util
import pathlib
import sys
import unittest

SCRIPT = pathlib.Path(__file__).resolve().parent.parent.parent / "scripts" / "soak"
loader = importlib.machinery.SourceFileLoader("soak", str(SCRIPT))
soak = importlib.util.module_from_spec(importlib.util.spec_from_loader(loader.name, loader))
loader.exec_module(soak)

# ASan's default 256 MB quarantine filling up, then flat: no leak, but it reads as one.
DEFAULT_QUARANTINE = [2620, 239628, 263972, 286468, 310104, 334084, 358332, 358596, 382232, 382464,
                      404356, 404668, 410076, 428288, 450344, 450524, 473852, 473988, 496096, 524160,
                      528308, 527536, 527536, 534536, 529496, 529548, 529488, 529700, 529712, 534408]
# The same career with quarantine_size_mb=16.
SMALL_QUARANTINE = [2484, 212876, 213056, 213572, 211392, 209788, 209744, 209908, 210392, 210428,
                    210440, 212600, 212616, 212244, 212388, 212648, 212644, 212776, 212328, 212488,
                    217688, 217724, 213520, 212884, 212892, 210592, 210640, 210712, 210800, 210840]


def timed(kbs):
    return [(5.0 * i, kb) for i, kb in enumerate(kbs)]


class CareerMemory(unittest.TestCase):
    def test_careers_run_with_a_small_quarantine(self):
        env = soak.sanitizer_env({"PATH": "/bin"})
        self.assertIn(f"quarantine_size_mb={soak.QUARANTINE_MB}", env["ASAN_OPTIONS"])
        self.assertIn("detect_leaks=1", env["ASAN_OPTIONS"])
        self.assertLessEqual(soak.QUARANTINE_MB, 32)
        chosen = soak.sanitizer_env({"ASAN_OPTIONS": "quarantine_size_mb=64"})
        self.assertEqual(chosen["ASAN_OPTIONS"], "quarantine_size_mb=64")

    def test_the_default_quarantine_reads_as_growth_and_the_small_one_does_not(self):
        self.assertIsNotNone(soak.memory_problem(timed(DEFAULT_QUARANTINE)))
        self.assertIsNone(soak.memory_problem(timed(SMALL_QUARANTINE)))

    def test_start_up_is_not_growth_but_a_leak_after_it_is(self):
        # A long career: the first sample is taken while the process still loads.
        flat = [2484] + [212000 + (i % 3) * 900 for i in range(400)]
        self.assertIsNone(soak.memory_problem(timed(flat)))
        leak = [2484] + [212000 + i * 150 for i in range(400)]  # 30 kB a second
        base_mb, last_mb = soak.memory_problem(timed(leak))
        self.assertGreater(last_mb - base_mb, soak.GROWTH_MB)
        self.assertIsNone(soak.memory_problem(timed(SMALL_QUARANTINE[:9])))  # too short to judge


if __name__ == "__main__":
    sys.exit(unittest.main())
