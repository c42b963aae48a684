// sornel-data: builds the sample data set from content/ into a program folder.
#include <cstdio>

int main() {
    std::fprintf(stderr, "sornel-data: not built yet\n");
    return 2;
}
