// The loopback authorization server of the sign-in tests: the mock OAuth 2 server on 127.0.0.1 with a port the
// system picks, printed as the first line of standard output. GET /scenario?... sets how the next flows go (every
// parameter left out goes back to its default):
//   email          the "email" claim of the ID tokens (default "ada@example.com")
//   grantedScope   the scope granted at the code exchange (default: the scope asked for)
//   authorizeError an "error" sent to the redirect address in place of a code
//   tokenError     an "error" the token endpoint answers with status 400
// GET /last-token-request answers the form of the latest token request since then ({} for none).
import { randomUUID } from 'node:crypto';
import http from 'node:http';
import { OAuth2Issuer, OAuth2Service } from 'oauth2-mock-server';

const issuer = new OAuth2Issuer();
await issuer.keys.generate('RS256');
const service = new OAuth2Service(issuer);

let scenario = {};
let lastTokenRequest = {};
const grantedByCode = new Map();

service.on('beforeAuthorizeRedirect', (redirect, req) => {
    if (scenario.authorizeError) {
        redirect.url.searchParams.delete('code');
        redirect.url.searchParams.set('error', scenario.authorizeError);
        return;
    }
    grantedByCode.set(redirect.url.searchParams.get('code'), scenario.grantedScope ?? req.query.scope);
});
service.on('beforeTokenSigning', (token) => {
    token.payload.email = scenario.email ?? 'ada@example.com';
    // Tokens signed within one second would otherwise be the same text.
    token.payload.jti = randomUUID();
});
service.on('beforeResponse', (response, req) => {
    lastTokenRequest = { ...req.body };
    if (scenario.tokenError) {
        response.statusCode = 400;
        response.body = { error: scenario.tokenError, error_description: 'refused by the test scenario' };
        return;
    }
    if (req.body.grant_type === 'authorization_code') {
        response.body.scope = grantedByCode.get(req.body.code);
    } else {
        delete response.body.scope;
    }
});

const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://127.0.0.1');
    if (url.pathname === '/scenario') {
        scenario = Object.fromEntries(url.searchParams);
        lastTokenRequest = {};
        res.writeHead(204).end();
        return;
    }
    if (url.pathname === '/last-token-request') {
        res.writeHead(200, { 'Content-Type': 'application/json' }).end(JSON.stringify(lastTokenRequest));
        return;
    }
    service.requestHandler(req, res);
});
server.listen(0, '127.0.0.1', () => {
    issuer.url = `http://127.0.0.1:${server.address().port}`;
    process.stdout.write(`${server.address().port}\n`);
});
// The test closes our standard input when it is done, whatever way it ends.
process.stdin.on('end', () => process.exit(0));
process.stdin.resume();
