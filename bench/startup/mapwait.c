/*
 * mapwait: how long a program takes to show its window.
 *
 *   mapwait (--name TITLE | --class CLASS) [--timeout SECONDS] [--grace SECONDS] [--verbose]
 *           -- COMMAND [ARGUMENT...]
 *
 * Starts COMMAND in a process group of its own and waits until a window whose title is exactly
 * TITLE (or whose WM_CLASS instance or class name is CLASS) is mapped on $DISPLAY. Prints the time
 * from the start of COMMAND to that moment in milliseconds on standard output, then ends the
 * process group (SIGTERM, SIGKILL after the grace time) and reaps COMMAND. The standard output of
 * COMMAND goes to standard error, so that standard output holds the measurement alone.
 *
 * The wait is driven by events: MapNotify of the root window's children (on a display without a
 * window manager, top-level windows are children of the root; with one, they sit inside a frame
 * that is), PropertyNotify for titles set after the map, and SIGCHLD through a pipe.
 *
 * Exit status: 0 measured; 1 no such window in time, or COMMAND ended first; 2 usage or set-up
 * error.
 */

#define _GNU_SOURCE

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

enum { MEASURED = 0, NOT_SEEN = 1, SETUP_ERROR = 2 };

/* How deep below a child of the root a window manager may put the program's window. */
enum { FRAME_DEPTH = 2 };

struct options {
    const char* title;
    const char* wm_class;
    double timeout_s;
    double grace_s;
    int verbose;
    char** command;
};

struct atoms {
    Atom net_wm_name;
    Atom utf8_string;
};

static int child_pipe[2] = {-1, -1};

static void on_child(int signal_number)
{
    (void)signal_number;
    const int saved = errno;
    const char byte = 0;
    /* The pipe is non-blocking: a full pipe already says that something happened. */
    ssize_t ignored = write(child_pipe[1], &byte, 1);
    (void)ignored;
    errno = saved;
}

/* Windows can vanish between an event and a query about them: ignore such errors. */
static int ignore_x_error(Display* display, XErrorEvent* error)
{
    (void)display;
    (void)error;
    return 0;
}

static double now_ms(void)
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (double)ts.tv_sec * 1000.0 + (double)ts.tv_nsec / 1.0e6;
}

static void usage(void)
{
    fprintf(stderr, "usage: mapwait (--name TITLE | --class CLASS) [--timeout SECONDS] "
                    "[--grace SECONDS] [--verbose] -- COMMAND [ARGUMENT...]\n");
}

static int parse_seconds(const char* text, double* value)
{
    char* end = NULL;
    errno = 0;
    const double parsed = strtod(text, &end);
    if (errno != 0 || end == text || *end != '\0' || !(parsed > 0.0) || parsed > 86400.0)
        return 0;
    *value = parsed;
    return 1;
}

static int parse_options(int argc, char** argv, struct options* options)
{
    options->title = NULL;
    options->wm_class = NULL;
    options->timeout_s = 60.0;
    options->grace_s = 5.0;
    options->verbose = 0;
    options->command = NULL;

    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        const int has_value = i + 1 < argc;
        if (strcmp(arg, "--") == 0) {
            if (i + 1 >= argc)
                return 0;
            options->command = argv + i + 1;
            break;
        }
        if (strcmp(arg, "--verbose") == 0) {
            options->verbose = 1;
        } else if (strcmp(arg, "--name") == 0 && has_value) {
            options->title = argv[++i];
        } else if (strcmp(arg, "--class") == 0 && has_value) {
            options->wm_class = argv[++i];
        } else if (strcmp(arg, "--timeout") == 0 && has_value) {
            if (!parse_seconds(argv[++i], &options->timeout_s))
                return 0;
        } else if (strcmp(arg, "--grace") == 0 && has_value) {
            if (!parse_seconds(argv[++i], &options->grace_s))
                return 0;
        } else {
            return 0;
        }
    }
    /* Exactly one of the two ways to recognise the window. */
    return options->command != NULL && (options->title == NULL) != (options->wm_class == NULL);
}

/* The window's title as UTF-8 (_NET_WM_NAME, else WM_NAME), or NULL. Free with free(). */
static char* window_title(Display* display, const struct atoms* atoms, Window window)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = NULL;
    if (XGetWindowProperty(display, window, atoms->net_wm_name, 0, 4096, False, atoms->utf8_string,
                           &type, &format, &count, &after, &data) == Success &&
        data != NULL && type == atoms->utf8_string && format == 8) {
        char* title = strndup((const char*)data, count);
        XFree(data);
        return title;
    }
    if (data != NULL)
        XFree(data);

    XTextProperty text;
    char* title = NULL;
    if (XGetWMName(display, window, &text) && text.value != NULL) {
        char** list = NULL;
        int items = 0;
        if (Xutf8TextPropertyToTextList(display, &text, &list, &items) >= Success && items > 0 &&
            list != NULL)
            title = strdup(list[0]);
        if (list != NULL)
            XFreeStringList(list);
        XFree(text.value);
    }
    return title;
}

static int class_matches(Display* display, Window window, const char* wanted)
{
    XClassHint hint = {NULL, NULL};
    if (!XGetClassHint(display, window, &hint))
        return 0;
    const int match = (hint.res_name != NULL && strcmp(hint.res_name, wanted) == 0) ||
                      (hint.res_class != NULL && strcmp(hint.res_class, wanted) == 0);
    if (hint.res_name != NULL)
        XFree(hint.res_name);
    if (hint.res_class != NULL)
        XFree(hint.res_class);
    return match;
}

static int window_matches(Display* display, const struct atoms* atoms,
                          const struct options* options, Window window)
{
    if (options->wm_class != NULL)
        return class_matches(display, window, options->wm_class);
    char* title = window_title(display, atoms, window);
    const int match = title != NULL && strcmp(title, options->title) == 0;
    free(title);
    return match;
}

static int is_mapped(Display* display, Window window)
{
    XWindowAttributes attributes;
    return XGetWindowAttributes(display, window, &attributes) && attributes.map_state != IsUnmapped;
}

/*
 * Looks for the wanted window at `window` and below it (a window manager's frame), and asks for
 * property changes of every window looked at, so that a title set later is seen. Returns the
 * matching window or None.
 */
static Window find_in(Display* display, const struct atoms* atoms, const struct options* options,
                      Window window, int depth)
{
    XSelectInput(display, window, PropertyChangeMask);
    if (window_matches(display, atoms, options, window))
        return window;
    if (depth >= FRAME_DEPTH)
        return None;

    Window root = None;
    Window parent = None;
    Window* children = NULL;
    unsigned int count = 0;
    Window found = None;
    if (XQueryTree(display, window, &root, &parent, &children, &count)) {
        for (unsigned int i = 0; i < count && found == None; ++i)
            found = find_in(display, atoms, options, children[i], depth + 1);
        if (children != NULL)
            XFree(children);
    }
    return found;
}

static int is_name_property(const struct atoms* atoms, Atom property)
{
    return property == XA_WM_NAME || property == atoms->net_wm_name || property == XA_WM_CLASS;
}

static pid_t start_command(char** command)
{
    const pid_t child = fork();
    if (child == 0) {
        setpgid(0, 0);
        dup2(STDERR_FILENO, STDOUT_FILENO);
        execvp(command[0], command);
        fprintf(stderr, "mapwait: cannot start %s: %s\n", command[0], strerror(errno));
        _exit(127);
    }
    if (child > 0)
        setpgid(child, child); /* also here: the group must exist before we may signal it */
    return child;
}

/* True once `child` has ended; it is left a zombie, so its process group id stays ours. */
static int has_ended(pid_t child)
{
    siginfo_t info;
    memset(&info, 0, sizeof info);
    return waitid(P_PID, (id_t)child, &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid == child;
}

/* Ends the command's process group and reaps the command. */
static void stop_command(pid_t child, double grace_s)
{
    if (!has_ended(child)) {
        kill(-child, SIGTERM);
        const double deadline = now_ms() + grace_s * 1000.0;
        const struct timespec pause = {0, 10 * 1000 * 1000};
        while (!has_ended(child) && now_ms() < deadline)
            nanosleep(&pause, NULL);
    }
    /* Whatever is left of the group, helpers included. */
    kill(-child, SIGKILL);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
}

static void describe_end(pid_t child)
{
    siginfo_t info;
    memset(&info, 0, sizeof info);
    if (waitid(P_PID, (id_t)child, &info, WEXITED | WNOHANG | WNOWAIT) != 0 || info.si_pid != child)
        return;
    if (info.si_code == CLD_EXITED)
        fprintf(stderr, "mapwait: the command exited with status %d\n", info.si_status);
    else
        fprintf(stderr, "mapwait: the command was killed by signal %d\n", info.si_status);
}

/* Waits for the window; returns its time in milliseconds from `start`, or a negative value. */
static double wait_for_window(Display* display, const struct atoms* atoms,
                              const struct options* options, pid_t child, double start)
{
    const int x_fd = ConnectionNumber(display);
    const double deadline = start + options->timeout_s * 1000.0;
    for (;;) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            Window found = None;
            if (event.type == MapNotify) {
                found = find_in(display, atoms, options, event.xmap.window, 0);
            } else if (event.type == PropertyNotify &&
                       is_name_property(atoms, event.xproperty.atom) &&
                       window_matches(display, atoms, options, event.xproperty.window) &&
                       is_mapped(display, event.xproperty.window)) {
                found = event.xproperty.window;
            }
            if (found != None) {
                const double elapsed = now_ms() - start;
                if (options->verbose)
                    fprintf(stderr, "mapwait: window 0x%lx shown after %.1f ms\n", found, elapsed);
                return elapsed;
            }
        }
        if (has_ended(child)) {
            fprintf(stderr, "mapwait: the command ended before its window was shown\n");
            describe_end(child);
            return -1.0;
        }
        const double remaining = deadline - now_ms();
        if (remaining <= 0.0) {
            fprintf(stderr, "mapwait: no such window within %.0f s\n", options->timeout_s);
            return -1.0;
        }
        struct pollfd fds[2] = {{x_fd, POLLIN, 0}, {child_pipe[0], POLLIN, 0}};
        if (poll(fds, 2, (int)remaining + 1) > 0 && (fds[1].revents & POLLIN)) {
            char drain[64];
            while (read(child_pipe[0], drain, sizeof drain) > 0) {
            }
        }
    }
}

int main(int argc, char** argv)
{
    struct options options;
    if (!parse_options(argc, argv, &options)) {
        usage();
        return SETUP_ERROR;
    }

    Display* display = XOpenDisplay(NULL);
    if (display == NULL) {
        fprintf(stderr, "mapwait: cannot open the display '%s'\n", XDisplayName(NULL));
        return SETUP_ERROR;
    }
    XSetErrorHandler(ignore_x_error);
    fcntl(ConnectionNumber(display), F_SETFD, FD_CLOEXEC);
    struct atoms atoms = {XInternAtom(display, "_NET_WM_NAME", False),
                          XInternAtom(display, "UTF8_STRING", False)};

    /* Listen before the command starts, so that no map can be missed. */
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    if (pipe2(child_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        perror("mapwait: pipe");
        return SETUP_ERROR;
    }
    struct sigaction action;
    memset(&action, 0, sizeof action);
    action.sa_handler = on_child;
    action.sa_flags = SA_RESTART | SA_NOCLDSTOP;
    sigemptyset(&action.sa_mask);
    sigaction(SIGCHLD, &action, NULL);

    fflush(NULL);
    const double start = now_ms();
    const pid_t child = start_command(options.command);
    if (child < 0) {
        perror("mapwait: fork");
        return SETUP_ERROR;
    }

    const double elapsed = wait_for_window(display, &atoms, &options, child, start);
    stop_command(child, options.grace_s);
    XCloseDisplay(display);

    if (elapsed < 0.0)
        return NOT_SEEN;
    printf("%.1f\n", elapsed);
    return MEASURED;
}
