// Runs of the program after the first, each a process of its own: loaded from the program's
// module, which only the unit tests build, so this file is theirs alone.
#include "tests/support/program.h"

void Program::Restart() {
  SimStopProgram();
  SimSelectProcess(StartAnother());
}

int Program::StartAnother() { return SimLoadProcess(QUENLIX_PROGRAM_MODULE); }
