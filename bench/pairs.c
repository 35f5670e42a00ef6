/* Wall time of two commands in interleaved pairs, A B A B ..., so that drift in the
 * machine's speed falls on both alike. Each run is a whole process started with
 * posix_spawn, an empty environment and stdout on /dev/null, timed from spawn to
 * reaped exit. Prints the median microseconds of A and of B, then the median of the
 * per-pair ratios B / A.
 *
 * Usage: pairs RUNS A-PATH [A-ARG] -- B-PATH [B-ARG]
 */
#include <fcntl.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>

static double now_us(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (double)t.tv_sec * 1e6 + (double)t.tv_nsec / 1e3;
}

static double run_once(char *const *argv, const posix_spawn_file_actions_t *actions) {
  static char *const empty_environment[] = {NULL};
  const double start = now_us();
  pid_t pid;
  int status;
  if (posix_spawn(&pid, argv[0], actions, NULL, argv, empty_environment) != 0 ||
      waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    fprintf(stderr, "pairs: %s did not run cleanly\n", argv[0]);
    exit(1);
  }
  return now_us() - start;
}

static int by_value(const void *a, const void *b) {
  const double x = *(const double *)a, y = *(const double *)b;
  return (x > y) - (x < y);
}

static double median(double *values, int count) {
  qsort(values, (size_t)count, sizeof *values, by_value);
  return count % 2 ? values[count / 2] : (values[count / 2 - 1] + values[count / 2]) / 2;
}

int main(int argc, char **argv) {
  int split = 2;
  while (split < argc && strcmp(argv[split], "--") != 0) {
    split++;
  }
  const int runs = argc > 1 ? atoi(argv[1]) : 0;
  if (runs <= 0 || split == 2 || split + 1 >= argc) {
    fprintf(stderr, "usage: pairs RUNS A-PATH [A-ARG...] -- B-PATH [B-ARG...]\n");
    return 2;
  }
  argv[split] = NULL; /* ends A's argv; B's follows */
  char *const *a = argv + 2, *const *b = argv + split + 1;

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);

  double *a_us = malloc(sizeof(double) * (size_t)runs);
  double *b_us = malloc(sizeof(double) * (size_t)runs);
  double *ratios = malloc(sizeof(double) * (size_t)runs);
  if (!a_us || !b_us || !ratios) {
    return 1;
  }
  for (int i = 0; i < runs / 10 + 1; i++) { /* warm-up */
    run_once(a, &actions);
    run_once(b, &actions);
  }
  for (int i = 0; i < runs; i++) {
    a_us[i] = run_once(a, &actions);
    b_us[i] = run_once(b, &actions);
    ratios[i] = b_us[i] / a_us[i];
  }
  printf("%.1f %.1f %.3f\n", median(a_us, runs), median(b_us, runs), median(ratios, runs));
  return 0;
}
