#!/usr/bin/env python3
"""trackwright-collection over a small tree: check names each problem and
not the sound entries, --fix-folders moves and refuses a clash (on a copy),
list --json and --csv are read back by Python's own parsers and hold every
entry's fields, bad input gets its line and the rest is still gone through."""
import csv
import io
import json
import os
import shutil
import stat
import subprocess
import tempfile
import unittest

PROGRAM = os.environ["TW_COLLECTION"]
FIXTURE = os.environ["TW_COLLECTION_FIXTURE"]

# Every file of the fixture and the problem check must name for it (None:
# a sound entry, which it must not name).
EXPECTED = {
    "rock/17038203": None,
    "06031e02": None,
    "misc/0a0b0c02": "give the disc id 0b02ba02, which is none of its DISCIDs",
    "Rock/1704ae03": "readers look in rock/, not in Rock/",
    "albums/0b03e602": "the folder albums/ is none of the eleven categories",
    "jazz/0f044a02": "the disc id 0f044a02 is also in folk/",
    "folk/0f044a02": "the disc id 0f044a02 is also in jazz/",
    "blues/13051202": "Latin-1 beside UTF-8 in one file",
    "classical/0a057602": "Latin-1, where the tree's other entries are UTF-8",
    "country/0e05da02": "line 18: a line longer than 256 bytes",
    "newage/0e063e02": "line 16 and 1 more: a track title the server refuses as generic",
    "reggae/1d06a203": "2 track titles for 3 tracks",
    "soundtrack/notes.txt": "notes.txt, line 1, is neither a comment nor a KEY=value line",
}

FIELDS = ["category", "discid", "artist", "title", "year", "tracks", "length", "revision", "path"]


def read(root, relative):
    with open(os.path.join(root, relative), "rb") as f:
        return f.read()


def run(*args, env=None):
    return subprocess.run([PROGRAM, *args], capture_output=True, env=env)


class Scratch(unittest.TestCase):
    """A copy of the fixture in a scratch folder, for the tests that change it."""

    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="tw-collection-")
        self.root = os.path.join(self.dir, "db")
        shutil.copytree(FIXTURE, self.root)

    def tearDown(self):
        for folder, dirs, _ in os.walk(self.dir):
            for d in dirs:
                os.chmod(os.path.join(folder, d), 0o700)
        shutil.rmtree(self.dir)

    def write(self, relative, data):
        path = os.path.join(self.root, relative)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
        return path


def problems(output):
    """path -> the problems named for it."""
    found = {}
    for line in output.decode().splitlines():
        path, _, problem = line.partition(": ")
        found.setdefault(path, []).append(problem)
    return found


class Check(unittest.TestCase):
    def test_each_problem_is_named_and_the_sound_entries_are_not(self):
        result = run("check", FIXTURE)
        self.assertEqual(result.returncode, 1, result.stderr)
        found = problems(result.stdout)
        for path, problem in EXPECTED.items():
            with self.subTest(path=path):
                if problem is None:
                    self.assertNotIn(path, found)
                else:
                    self.assertIn(path, found)
                    self.assertTrue(any(problem in p for p in found[path]), found[path])
        self.assertEqual(set(found) - set(EXPECTED), set(), "problems of files that are not there")
        # Each problem once: one entry of each kind holds only its own.
        for path, named in found.items():
            self.assertEqual(len(named), 1, (path, named))

    def test_a_sound_tree_passes(self):
        with tempfile.TemporaryDirectory() as root:
            os.mkdir(os.path.join(root, "rock"))
            shutil.copy(os.path.join(FIXTURE, "rock/17038203"), os.path.join(root, "rock"))
            shutil.copy(os.path.join(FIXTURE, "06031e02"), root)
            result = run("check", root)
            self.assertEqual((result.returncode, result.stdout), (0, b""))

    def test_a_tree_of_capitalised_folders_alone_is_no_problem(self):
        with tempfile.TemporaryDirectory() as root:
            os.mkdir(os.path.join(root, "Rock"))
            shutil.copy(os.path.join(FIXTURE, "Rock/1704ae03"), os.path.join(root, "Rock"))
            result = run("check", root)
            self.assertEqual((result.returncode, result.stdout), (0, b""))


class FixFolders(Scratch):
    def test_the_misplaced_entry_moves_and_a_clash_is_refused(self):
        moved = read(self.root, "Rock/1704ae03")
        good = read(self.root, "rock/17038203")
        # The same id under Rock/ and rock/: the move would replace a file.
        clash_text = good.replace(b"TTITLE0=Primera", b"TTITLE0=Another take")
        self.write("Rock/17038203", clash_text)

        result = run("check", "--fix-folders", self.root)
        self.assertEqual(result.returncode, 1)
        found = problems(result.stdout)
        self.assertEqual(found["Rock/1704ae03"], ["moved to rock/1704ae03"])
        self.assertIn("not moved: rock/17038203 is already there", found["Rock/17038203"])
        self.assertFalse(os.path.exists(os.path.join(self.root, "Rock/1704ae03")))
        self.assertEqual(read(self.root, "rock/1704ae03"), moved)
        self.assertEqual(read(self.root, "rock/17038203"), good)
        self.assertEqual(read(self.root, "Rock/17038203"), clash_text)
        # The other problems are still named; the moved entry has none left.
        again = problems(run("check", self.root).stdout)
        self.assertNotIn("rock/1704ae03", again)
        self.assertIn("misc/0a0b0c02", again)

    def test_a_folder_that_is_no_category_stays(self):
        run("check", "--fix-folders", self.root)
        self.assertTrue(os.path.exists(os.path.join(self.root, "albums/0b03e602")))


def entries_of_fixture():
    """The listed fields of each entry of the fixture, from the files."""
    return {
        "rock/17038203": {"category": "rock", "discid": "17038203", "artist": "Caf\u00e9 Quinteto", "title": "Noches",
                          "year": "1999", "tracks": 3, "length": "15:00", "revision": 1,
                          "titles": ["Primera", "El Baile", 'La Primera "live", with a \\ backslash']},
        "06031e02": {"category": "", "discid": "06031e02", "artist": "Flat Band", "title": "Loose Files",
                     "year": "1999", "tracks": 2, "length": "13:20", "revision": 1, "titles": ["One", "Two"]},
        "classical/0a057602": {"category": "classical", "discid": "0a057602", "artist": "H\u00e1jek", "title": "Sinfonie", "year": "1999", "tracks": 2, "length": "23:20",
                               "revision": 1, "titles": ["Allegro", "Largo"]},
    }


class List(Scratch):
    def setUp(self):
        super().setUp()
        # Values a listing must carry through: quotes, commas, a backslash,
        # a tab, a line break (the entry's "\n" escape), a control character
        # dropped by the reader, and a file name that is not UTF-8.
        text = read(self.root, "06031e02")
        text = text.replace(b"DTITLE=Flat Band / Loose Files",
                            b'DTITLE=Say "Hi", Bye \\\\ Tab\\there / Two\\nLines\x01')
        self.write("misc/2a2b2c02", text.replace(b"DISCID=06031e02", b"DISCID=2a2b2c02"))
        self.write(b"misc/caf\xe9".decode("latin-1"), text)
        os.rename(os.path.join(self.root, "misc/caf\u00e9").encode(),
                  os.path.join(self.root, "misc").encode() + b"/caf\xe9")
        self.write("misc/bell\x07\nname", text)

    def listed(self, *options):
        result = run("list", *options, self.root)
        # The file that is no entry gets its line on standard error.
        self.assertEqual(result.returncode, 1)
        self.assertIn(b"soundtrack/notes.txt", result.stderr)
        self.assertEqual(len(result.stderr.splitlines()), 1, result.stderr)
        return result.stdout

    def test_json_holds_every_entry_with_exactly_its_keys(self):
        rows = json.loads(self.listed("--json").decode("utf-8", errors="strict"))
        by_path = {row["path"]: row for row in rows}
        paths = [p for p in EXPECTED if p != "soundtrack/notes.txt"] + ["misc/2a2b2c02", "misc/caf\ufffd", "misc/bell\x07\nname"]
        self.assertEqual(sorted(by_path), sorted(paths))
        for row in rows:
            self.assertEqual(list(row), FIELDS + ["titles"])
            self.assertIsInstance(row["tracks"], int)
            self.assertIsInstance(row["titles"], list)
        for path, fields in entries_of_fixture().items():
            with self.subTest(path=path):
                self.assertEqual({k: by_path[path][k] for k in fields}, fields)
        odd = by_path["misc/2a2b2c02"]
        self.assertEqual(odd["artist"], 'Say "Hi", Bye \\ Tab\there')
        self.assertEqual(odd["title"], "Two\nLines")
        self.assertEqual(by_path["Rock/1704ae03"]["category"], "Rock")

    def test_csv_holds_the_same_rows_as_json(self):
        rows = json.loads(self.listed("--json"))
        table = list(csv.reader(io.StringIO(self.listed("--csv").decode("utf-8", errors="surrogateescape"),
                                            newline="")))
        self.assertEqual(table[0], FIELDS)
        self.assertEqual(len(table) - 1, len(rows))
        as_text = {row["path"]: [str(row[k]) if row[k] is not None else "" for k in FIELDS] for row in rows}
        for line in table[1:]:
            path = line[-1].encode("utf-8", errors="surrogateescape").decode("utf-8", errors="replace")
            with self.subTest(path=path):
                self.assertEqual(line[:-1], as_text[path][:-1])

    def test_lines_are_nine_fields_one_line_an_entry(self):
        lines = self.listed().split(b"\n")
        self.assertEqual(lines[-1], b"")
        self.assertEqual(len(lines) - 1, len(EXPECTED) - 1 + 3)
        for line in lines[:-1]:
            self.assertEqual(len(line.split(b"\t")), 9, line)
        self.assertIn(b"\tmisc/bell  name", self.listed())
        odd = [line for line in lines if line.endswith(b"misc/2a2b2c02")][0].split(b"\t")
        self.assertEqual(odd[2:4], [b'Say "Hi", Bye \\ Tab here', b"Two Lines"])

    def test_an_empty_tree_is_an_empty_array(self):
        empty = os.path.join(self.dir, "empty")
        os.mkdir(empty)
        result = run("list", "--json", empty)
        self.assertEqual((result.returncode, json.loads(result.stdout)), (0, []))
        result = run("list", "--csv", empty)
        self.assertEqual(result.stdout, b",".join(f.encode() for f in FIELDS) + b"\r\n")


class BadInput(Scratch):
    @unittest.skipIf(os.geteuid() == 0, "permissions do not stop root")
    def test_an_unreadable_folder_and_file_are_named_and_the_rest_listed(self):
        os.chmod(os.path.join(self.root, "misc"), 0)
        os.chmod(os.path.join(self.root, "rock/17038203"), 0)
        result = run("list", self.root)
        self.assertEqual(result.returncode, 1)
        err = result.stderr.decode()
        self.assertIn("misc: the folder cannot be read: Permission denied", err)
        self.assertIn("rock/17038203: cannot be read: Permission denied", err)
        self.assertIn(b"\treggae/1d06a203\n", result.stdout)
        found = problems(run("check", self.root).stdout)
        self.assertIn("misc", found)
        self.assertIn("rock/17038203", found)

    def test_a_pipe_is_named_and_never_read(self):
        os.mkfifo(os.path.join(self.root, "rock", "0a0a0a0a"))
        result = subprocess.run([PROGRAM, "list", self.root], capture_output=True, timeout=20)
        self.assertIn(b"rock/0a0a0a0a: not a regular file", result.stderr)

    def test_a_missing_root_is_one_line(self):
        missing = os.path.join(self.dir, "none")
        for command in ("list", "duplicates"):
            result = run(command, missing)
            self.assertEqual(result.returncode, 1)
            self.assertEqual(result.stderr.decode().strip(),
                             f"trackwright-collection: {missing}: the folder cannot be read: No such file or directory")

    def test_usage_errors_exit_2(self):
        for args in (["list", "--bogus"], ["frob"], [], ["list", "a", "b"], ["check", "--json"],
                     ["list", "--fix-folders"], ["list", "--json", "--csv"]):
            with self.subTest(args=args):
                result = run(*args)
                self.assertEqual(result.returncode, 2)
                self.assertEqual(result.stdout, b"")
                self.assertTrue(result.stderr.startswith(b"trackwright-collection: "), result.stderr)
        self.assertEqual(run("--version").stdout, b"trackwright-collection 1.1\n")
        self.assertIn(b"--fix-folders", run("--help").stdout)


class Duplicates(Scratch):
    def test_pressings_and_identical_offsets_are_grouped(self):
        good = read(self.root, "rock/17038203")
        # A second pressing: the same artist and title (case and blanks
        # aside), another id.
        self.write("misc/27038203", good.replace(b"DISCID=17038203", b"DISCID=27038203")
                   .replace(b"Quinteto / Noches", b"QUINTETO  /  noches"))
        # Identical offsets under another id (and another title).
        self.write("jazz/37038203", good.replace(b"DISCID=17038203", b"DISCID=37038203")
                   .replace(b"DTITLE=Caf\xc3\xa9 Quinteto / Noches", b"DTITLE=Other / Disc"))
        result = run("duplicates", self.root)
        self.assertEqual(result.returncode, 1)
        out = result.stdout.decode()
        self.assertIn("the same artist and title under 2 disc ids: Caf\u00e9 QUINTETO  /  noches\n"
                      "  misc/27038203 (27038203)\n  rock/17038203 (17038203)\n", out)
        self.assertIn("identical frame offsets under 3 disc ids:\n  jazz/37038203 (37038203)\n"
                      "  misc/27038203 (27038203)\n  rock/17038203 (17038203)\n", out)
        # The same id in two folders is check's problem, not a duplicate.
        self.assertNotIn("0f044a02", out)

    def test_a_tree_without_duplicates(self):
        result = run("duplicates", FIXTURE)
        self.assertEqual((result.returncode, result.stdout), (0, b""))


class DefaultRoot(unittest.TestCase):
    def test_the_icons_database_root_else_home_cddb(self):
        with tempfile.TemporaryDirectory() as home:
            program = os.path.join(home, "bin", "trackwright-collection")
            os.mkdir(os.path.dirname(program))
            shutil.copy(PROGRAM, program)
            shutil.copytree(FIXTURE, os.path.join(home, ".cddb"))
            config = os.path.join(home, "config")
            env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=config, XDG_CONFIG_DIRS=os.path.join(home, "none"))
            listed = subprocess.run([program, "list"], capture_output=True, env=env)
            self.assertIn(b"\trock/17038203\n", listed.stdout)

            other = os.path.join(home, "other")
            os.makedirs(os.path.join(other, "jazz"))
            shutil.copy(os.path.join(FIXTURE, "rock/17038203"), os.path.join(other, "jazz"))
            os.makedirs(os.path.join(config, "trackwright"))
            with open(os.path.join(config, "trackwright", "trackwright.info"), "w") as icon:
                icon.write(f"DEVICENAME=/dev/sr0\nDBASEPATHNAME={other}\n")
            listed = subprocess.run([program, "list"], capture_output=True, env=env)
            self.assertEqual(listed.stdout.decode().splitlines()[0].split("\t")[-1], "jazz/17038203")
            self.assertEqual(len(listed.stdout.splitlines()), 1)


if __name__ == "__main__":
    unittest.main(verbosity=2)
