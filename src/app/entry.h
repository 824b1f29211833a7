// The program's entry: everything main() does.
#pragma once

namespace app {

int runMolvenda(int argc, char** argv);

}  // namespace app
