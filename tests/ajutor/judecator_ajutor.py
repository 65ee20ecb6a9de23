# Reads a help HTML file; prints a JSON object with the headings, in order,
# and every rule the help breaks: only p, b, i and code; only the entities
# &gt; and &deg;; no attributes; every paragraph opening with its heading in b.
import json
import sys
from html.parser import HTMLParser


class Ajutor(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=False)
        self.erori, self.titluri, self.stiva = [], [], []
        self.asteapta_b = False
        self.titlu = None

    def handle_starttag(self, tag, attrs):
        if tag not in ('p', 'b', 'i', 'code'):
            self.erori.append('tag ' + tag)
        if attrs:
            self.erori.append('attributes on ' + tag)
        if tag == 'p':
            if self.stiva:
                self.erori.append('p inside ' + self.stiva[-1])
            self.asteapta_b = True
        elif self.asteapta_b:
            if tag != 'b':
                self.erori.append('a paragraph opens with ' + tag)
            self.asteapta_b = False
            self.titlu = ''
        self.stiva.append(tag)

    def handle_endtag(self, tag):
        if not self.stiva or self.stiva[-1] != tag:
            self.erori.append('unbalanced ' + tag)
            return
        self.stiva.pop()
        if tag == 'b' and self.titlu is not None and self.stiva == ['p']:
            self.titluri.append(self.titlu)
            self.titlu = None
        if tag == 'p' and self.asteapta_b:
            self.erori.append('a paragraph without a heading')

    def handle_data(self, d):
        if self.asteapta_b and d.strip():
            self.erori.append('text before the heading: ' + d[:30])
        if not self.stiva and d.strip():
            self.erori.append('text outside a paragraph: ' + d[:30])
        if self.titlu is not None:
            self.titlu += d

    def handle_entityref(self, name):
        if name not in ('gt', 'deg'):
            self.erori.append('entity ' + name)
        if self.titlu is not None:
            self.titlu += '&' + name + ';'

    def handle_charref(self, name):
        self.erori.append('character reference ' + name)

    def handle_comment(self, data):
        self.erori.append('comment')


p = Ajutor()
p.feed(open(sys.argv[1], encoding='utf-8').read())
p.close()
if p.stiva:
    p.erori.append('open at the end: ' + ' '.join(p.stiva))
print(json.dumps({'titluri': p.titluri, 'erori': p.erori}))
