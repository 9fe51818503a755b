#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Fails when a global declared `extern` in a header X.h is not defined in X.cpp beside it, so
# that the header a name is declared in also says which file defines it: a grep for the name
# lands in the right file. Every header of the tree is checked (build folders aside); a line names
# each global that breaks the rule and, where the tree defines it elsewhere, that file.
#   tools/check/externs.sh [ROOT]     (default: the repository this script is in)
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/../.." && pwd)}
cd "$root"

find . \( -path './build*' -o -path './.git' \) -prune -o \( -name '*.h' -o -name '*.cpp' \) -print |
  sed 's|^\./||' | sort | perl -e '
use strict;
use warnings;
chomp(my @files = <STDIN>);

# The lines of a file, or none when it does not exist.
sub Lines {
    my ($file) = @_;
    open my $in, "<", $file or return ();
    return <$in>;
}

# The names a header declares extern. A declaration is one line: extern TYPE NAME[...], NAME2;
# functions (a name followed by its parameter list) and extern "C" are not globals. Of each
# declarator the last identifier is the name (const char* const soundFiles[n]: soundFiles;
# const float (&cosTable)[n]: cosTable).
sub DeclaredNames {
    my ($header) = @_;
    my @names;
    for (Lines($header)) {
        next unless /^\s*extern\s+(?!"C")(.*?);/;
        my $decl = $1;
        next if $decl =~ /[A-Za-z0-9_]\s*\((?![&*])/;
        $decl =~ s/\[[^\]]*\]//g;
        $decl =~ s/=.*//;
        for my $part (split /,/, $decl) {
            my @ids = $part =~ /([A-Za-z_][A-Za-z0-9_]*)/g;
            push @names, $ids[-1] if @ids;
        }
    }
    return @names;
}

# Whether a file defines name at file scope: a line in column 0 that is no extern declaration,
# comment or preprocessor line, naming it as a declarator (followed by [, =, ;, , or {), with no
# parenthesis before it other than that of a reference or pointer to an array.
sub Defines {
    my ($file, $name) = @_;
    for (Lines($file)) {
        next if /^(\s|\/\/|\/\*|\*|#|extern\b)/;
        next unless /^(.*?)(?<![A-Za-z0-9_])\Q$name\E\)?\s*(\[|=|;|,|\{)/;
        my $before = $1;
        next if $before =~ /\(/ && $before !~ /\([&*]$/;
        return 1;
    }
    return 0;
}

my @sources = grep { /\.cpp$/ } @files;
my ($count, $bad) = (0, 0);
for my $header (grep { /\.h$/ } @files) {
    (my $source = $header) =~ s/\.h$/.cpp/;
    for my $name (DeclaredNames($header)) {
        $count++;
        next if Defines($source, $name);
        my ($elsewhere) = grep { $_ ne $source && Defines($_, $name) } @sources;
        if ($elsewhere) {
            print STDERR "$header: $name is declared here but defined in $elsewhere, not in $source\n";
        } else {
            print STDERR "$header: $name is declared here but not defined in $source\n";
        }
        $bad = 1;
    }
}
print "externs: each of $count globals declared in a header is defined beside it\n" unless $bad;
exit $bad;
'
