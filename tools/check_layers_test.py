#!/usr/bin/env python3
"""The layer check's include resolution on small trees: a header name held by two folders resolves
along the include paths of the including file's target, a header found outside the tree is a system
one, and an allowance of docs/architecture.md lets a listed include through."""
import json
import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'check_layers.py')

ARCHITECTURE = """# Architecture
| layer | folders | what it is |
|---|---|---|
| 1 | `lib/base` | lowest |
| 2 | `lib/model`, `lib/other` | beside each other |
| 3 | `frame/` | above |

{allowed}
"""


class Resolution(unittest.TestCase):
    def make_tree(self, include, include_dirs, allowed=''):
        """lib/model/User.cpp includes `include`; Same.h exists in lib/base and in frame/, Outside.h
        only in a folder outside the tree."""
        tmp = tempfile.TemporaryDirectory()
        self.addCleanup(tmp.cleanup)
        root = os.path.join(tmp.name, 'src')
        files = {
            'docs/architecture.md': ARCHITECTURE.format(allowed=allowed),
            'lib/base/Same.h': '#pragma once\n',
            'frame/Same.h': '#pragma once\n',
            'lib/other/Other.h': '#pragma once\n',
            'lib/model/User.cpp': f'#include {include}\n',
            '../system/Outside.h': '#pragma once\n',
        }
        for rel, text in files.items():
            path = os.path.normpath(os.path.join(root, rel))
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, 'w', encoding='utf-8') as f:
                f.write(text)
        flags = ' '.join('-I' + os.path.normpath(os.path.join(root, d)) for d in include_dirs)
        commands = os.path.join(tmp.name, 'compile_commands.json')
        with open(commands, 'w', encoding='utf-8') as f:
            json.dump([{'directory': root, 'file': 'lib/model/User.cpp',
                        'command': f'c++ {flags} -c lib/model/User.cpp'}], f)
        return root, commands

    def run_check(self, root, commands):
        result = subprocess.run([sys.executable, CHECK, root, '--compile-commands', commands],
                                capture_output=True, text=True)
        return result.returncode, result.stdout

    def test_a_name_in_two_folders_resolves_along_the_include_paths(self):
        cases = [  # include, include paths of the target, fails
            ('"Same.h"', ['lib/base'], False),
            ('<Same.h>', ['lib/base', 'frame'], False),
            ('<Same.h>', ['frame', 'lib/base'], True),
            ('"Same.h"', ['frame'], True),
        ]
        for include, dirs, fails in cases:
            with self.subTest(include=include, dirs=dirs):
                code, out = self.run_check(*self.make_tree(include, dirs))
                self.assertEqual(code != 0, fails, out)
                if fails:
                    self.assertIn(f'lib/model/User.cpp:1: includes {include} of the higher layer frame/', out)

    def test_headers_outside_the_tree_and_unknown_names_are_not_project_includes(self):
        for include in ('<Outside.h>', '<vector>', '"Unknown.h"'):
            with self.subTest(include=include):
                code, out = self.run_check(*self.make_tree(include, ['lib/base', '../system']))
                self.assertEqual(code, 0, out)

    def test_a_sideways_include_passes_only_where_it_is_allowed(self):
        allowed = '| from | to | why |\n|---|---|---|\n| `lib/model` | `lib/other` | a reason |\n'
        for table, fails in (('', True), (allowed, False)):
            with self.subTest(allowed=bool(table)):
                code, out = self.run_check(*self.make_tree('<Other.h>', ['lib/other'], table))
                self.assertEqual(code != 0, fails, out)
                if fails:
                    self.assertIn('includes <Other.h> of the same layer lib/other/', out)


if __name__ == '__main__':
    unittest.main()
