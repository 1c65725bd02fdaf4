#pragma once
// The program ends itself on SIGTERM and SIGINT, leaving its event loops and
// closing its databases in order. The Firebird client catches the same
// signals and, from a thread of its own, shuts every connection down at that
// very moment: under the program's feet (a transaction cut in the middle of
// a rebuild) and racing its orderly close (a crash on the way out). The
// client asks before that shutdown; the program answers no.
//
//   deixarSinaisAoPrograma(); // once, at start
namespace tavrin::db {

void deixarSinaisAoPrograma();

} // namespace tavrin::db
