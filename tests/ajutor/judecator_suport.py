# Judges a support message as the service received it: argv[1] the body file.
# Prints a JSON object: whether the body is pure ASCII, its members in order,
# its texts, and each attachment's name with what its base64 decodes to (a
# drawing as its parsed JSON, a picture by its PNG signature and length).
# With "mailto" and a link instead, prints the link's subject and body.
import base64
import json
import sys
import urllib.parse

if sys.argv[1] == 'mailto':
    link = sys.argv[2]
    adresa, _, interogare = link.partition('?')
    parti = dict(p.split('=', 1) for p in interogare.split('&'))
    print(json.dumps({'adresa': adresa,
                      'subiect': urllib.parse.unquote(parti['subject']),
                      'corp': urllib.parse.unquote(parti['body']),
                      'brut': interogare}))
    sys.exit(0)

corp = open(sys.argv[1], 'rb').read()
ascii_ = all(b < 128 for b in corp)
membri = []
d = json.loads(corp.decode('utf-8'), object_pairs_hook=lambda p: (membri.append([k for k, _ in p]), dict(p))[1])
fisiere = []
for f in d['fisiere']:
    date = base64.b64decode(f['date'], validate=True)
    if f['nume'].endswith('.png'):
        fisiere.append({'nume': f['nume'], 'png': date[:8] == b'\x89PNG\r\n\x1a\n', 'lungime': len(date)})
    else:
        fisiere.append({'nume': f['nume'], 'desen': json.loads(date.decode('utf-8')),
                        'utf8_brut': any(b >= 128 for b in date), 'lungime': len(date)})
print(json.dumps({'ascii': ascii_, 'membri': membri[-1], 'text': d['text'], 'email': d['email'],
                  'tip': d['tip'], 'aplicatie': d['aplicatie'], 'versiune': d['versiune'],
                  'sistem': d['sistem'], 'fisiere': fisiere,
                  'chei_fisiere': [list(x) for x in membri[:-1] if 'date' in x]}))
