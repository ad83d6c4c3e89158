// The journal of a save of both files: it reads back as written, a journal cut short or
// changed is never taken for one, and undoing a stopped save puts back exactly the files that
// save changed.

#include <sys/stat.h>

#include "config_journal.h"
#include "config_test_support.h"

namespace fs = std::filesystem;

namespace {

journal_file_t Entry(const std::string& path, journal_file_t::before_t before, const std::string& before_text,
                     bool in_place, const std::string& after) {
  journal_file_t file;
  file.path = path;
  file.before = before;
  file.before_text = before_text;
  file.in_place = in_place;
  file.after_size = after.size();
  file.after_hash = JournalHash(after);
  return file;
}

bool Same(const journal_file_t& a, const journal_file_t& b) {
  return a.path == b.path && a.before == b.before && a.before_text == b.before_text && a.in_place == b.in_place &&
         a.old_copy == b.old_copy && a.after_size == b.after_size && a.after_hash == b.after_hash;
}

using before_t = journal_file_t::before_t;

TEST(ConfigJournal, ReadsBackAsWrittenAndNeverCutShort) {
  journal_file_t in_place = Entry("/home/a b/.quelix/default.cfg", before_t::text,
                                  std::string("key_up 17\n\nfile 1 text 3\r\n\0end 0\n", 30), true, "new\n");
  in_place.old_copy = "/home/a b/.quelix/default.cfg.old-Ab3dE9";
  const std::vector<journal_file_t> files = {
      in_place,
      Entry("/x/qlx-brask.cfg", before_t::missing, "", false, "player_name \"Bo\"\n"),
      Entry("/x/odd\nname.cfg", before_t::unknown, "", false, ""),
  };
  const std::string journal = FormatJournal(files);
  const std::optional<std::vector<journal_file_t>> read = ParseJournal(journal);
  ASSERT_TRUE(read);
  ASSERT_EQ(read->size(), files.size());
  for (std::size_t i = 0; i < files.size(); ++i) EXPECT_TRUE(Same((*read)[i], files[i])) << i;

  // A journal stopped at any byte while it was written is none.
  for (std::size_t length = 0; length < journal.size(); ++length) {
    ASSERT_FALSE(ParseJournal(journal.substr(0, length))) << "cut at " << length;
  }
  // Nor is one with any byte changed, or with more after its end.
  for (std::size_t at = 0; at < journal.size(); at += 7) {
    std::string changed = journal;
    changed[at] = static_cast<char>(changed[at] ^ 0x20);
    EXPECT_FALSE(ParseJournal(changed)) << "changed at " << at;
  }
  EXPECT_FALSE(ParseJournal(journal + "x"));
  // A relative path is no file a save writes.
  EXPECT_FALSE(ParseJournal(FormatJournal({Entry("default.cfg", before_t::missing, "", false, "")})));
}

class PutBackTest : public ConfigTest {};

TEST_F(PutBackTest, OnlyWhatTheStoppedSaveChangedIsPutBack) {
  struct Case {
    const char* name;
    before_t before;
    bool in_place;
    std::optional<std::string> now;  // what the file holds now (none: missing)
    std::optional<std::string> put;  // what it holds after (none: missing)
  };
  const std::string kOld = "sfx_volume 2\n";
  const std::string kNew = "sfx_volume 9\n";
  const Case kCases[] = {
      {"renamed into place: the new text goes", before_t::text, false, kNew, kOld},
      {"not reached yet: the old text stays", before_t::text, false, kOld, kOld},
      {"saved since by another: it stays", before_t::text, false, std::string("sfx_volume 5\n"), "sfx_volume 5\n"},
      {"half written in place: the old text again", before_t::text, true, std::string("sfx_volume 9\nold_key 1\n"),
       kOld},
      {"written in place: the old text again", before_t::text, true, kNew, kOld},
      {"made by the save: removed", before_t::missing, false, kNew, std::nullopt},
      {"not made yet: still missing", before_t::missing, false, std::nullopt, std::nullopt},
      {"made since by another: it stays", before_t::missing, false, std::string("mine\n"), "mine\n"},
      {"unreadable before: nothing to put back", before_t::unknown, true, kNew, kNew},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const fs::path file = dir_ / "default.cfg";
    const fs::path copy = dir_ / "default.cfg.old-AAAAAA";
    fs::remove(file);
    if (c.now) WriteFileBytes(file, *c.now);
    WriteFileBytes(copy, kOld);
    journal_file_t entry = Entry(file.string(), c.before, c.before == before_t::text ? kOld : "", c.in_place, kNew);
    entry.old_copy = copy.string();
    int saves = 0;
    const auto failed = PutBackFromJournal({entry}, [&](const std::string& path, const std::string& text) {
      ++saves;
      WriteFileBytes(path, text);
      return 0;
    });
    EXPECT_TRUE(failed.empty());
    EXPECT_EQ(fs::exists(file), c.put.has_value());
    if (c.put) {
      EXPECT_EQ(ReadFileBytes(file), *c.put);
    }
    // Only a file that changes is saved, and the copy of its old text goes either way.
    EXPECT_EQ(saves, c.before == before_t::text && c.now != c.put ? 1 : 0);
    EXPECT_FALSE(fs::exists(copy));
  }
}

TEST_F(PutBackTest, AFileThatCannotBePutBackIsAnsweredAndTheOthersAreStill) {
  const fs::path first = dir_ / "default.cfg";
  const fs::path second = dir_ / "qlx-brask.cfg";
  WriteFileBytes(first, "new\n");
  WriteFileBytes(second, "new too\n");
  const auto failed = PutBackFromJournal(
      {Entry(first.string(), before_t::text, "old\n", false, "new\n"),
       Entry(second.string(), before_t::text, "old too\n", false, "new too\n")},
      [&](const std::string& path, const std::string& text) {
        if (path == first.string()) return EACCES;
        WriteFileBytes(path, text);
        return 0;
      });
  ASSERT_EQ(failed.size(), 1u);
  EXPECT_EQ(failed[0], std::make_pair(first.string(), EACCES));
  EXPECT_EQ(ReadFileBytes(second), "old too\n");
}

}  // namespace
