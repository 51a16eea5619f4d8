#pragma once

#include <cstdio>
#include <ctime>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// A benchmark's result as the one table of its section in docs/benchmarks.md: the command that
// ran it, the machine, the date and the load, then its rows in Markdown, so that a new run's
// table is pasted whole over the old one and no figure is copied by hand.
class ReportTable
{
public:
    ReportTable(int argc, char **argv, std::initializer_list<std::string> columns)
        : m_columns(columns), m_loadAtStart(oneMinuteLoad())
    {
        for (int i = 0; i < argc; ++i)
            m_command += (i ? " " : "") + std::string(argv[i]);
    }

    void addRow(std::vector<std::string> cells) { m_rows.push_back(std::move(cells)); }
    // A line under the table (what the ratios are of, a bare figure).
    void addNote(std::string note) { m_notes.push_back(std::move(note)); }

    // Printed last, after the benchmark's own progress lines.
    void print(std::FILE *out = stdout) const
    {
        std::fprintf(out, "\nCommand: `%s`\n", m_command.c_str());
        std::fprintf(out, "Machine: %u cores, %s, %s; 1-minute load %s at the start, %s at the end. Date: %s.\n\n",
                     std::thread::hardware_concurrency(), memory().c_str(), system().c_str(), m_loadAtStart.c_str(),
                     oneMinuteLoad().c_str(), today().c_str());
        printRow(out, m_columns);
        std::vector<std::string> rule(m_columns.size(), "---");
        printRow(out, rule);
        for (const auto &row : m_rows)
            printRow(out, row);
        for (const auto &note : m_notes)
            std::fprintf(out, "\n%s\n", note.c_str());
        std::fflush(out);
    }

    // A number with a fixed count of decimals, as the tables give it.
    static std::string number(double value, int decimals = 1)
    {
        std::ostringstream text;
        text.setf(std::ios::fixed);
        text.precision(decimals);
        text << value;
        return text.str();
    }

private:
    static void printRow(std::FILE *out, const std::vector<std::string> &cells)
    {
        std::string line = "|";
        for (const auto &cell : cells)
            line += " " + cell + " |";
        std::fprintf(out, "%s\n", line.c_str());
    }
    static std::string firstLineOf(const char *path)
    {
        std::ifstream file(path);
        std::string line;
        std::getline(file, line);
        return line;
    }
    static std::string oneMinuteLoad()
    {
        const std::string line = firstLineOf("/proc/loadavg");
        return line.substr(0, line.find(' '));
    }
    static std::string memory()
    {
        std::ifstream file("/proc/meminfo");
        std::string key;
        long long kb = 0;
        file >> key >> kb;
        return number(double(kb) / (1024.0 * 1024.0), 0) + " GB";
    }
    static std::string system()
    {
        std::ifstream file("/etc/os-release");
        for (std::string line; std::getline(file, line);) {
            if (line.rfind("PRETTY_NAME=", 0) == 0) {
                std::string name = line.substr(12);
                if (name.size() >= 2 && name.front() == '"')
                    name = name.substr(1, name.size() - 2);
                return name;
            }
        }
        return "an unknown system";
    }
    static std::string today()
    {
        const std::time_t now = std::time(nullptr);
        char text[16] = {};
        std::strftime(text, sizeof text, "%Y-%m-%d", std::gmtime(&now));
        return text;
    }

    std::vector<std::string> m_columns;
    std::vector<std::vector<std::string>> m_rows;
    std::vector<std::string> m_notes;
    std::string m_command;
    std::string m_loadAtStart;
};
