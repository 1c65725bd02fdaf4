#include "accounting/lancamentos/RegrasEventos.h"

#include "db/Query.h"

#include <algorithm>

namespace tavrin {

namespace {

const QString kSqlRegras = QStringLiteral(R"(
select CODIGO, EVENTO, CONTA_DEB, CONTA_CRED, REFERENCIA from TBEVENTO_CONTABIL
 order by substring(REFERENCIA from 1 for 2), char_length(REFERENCIA) desc, REFERENCIA, EVENTO, CODIGO)");

} // namespace

RegrasEventos RegrasEventos::ler(db::Database& banco, db::Transaction& t)
{
    RegrasEventos r;
    db::Query q(banco, &t);
    q.setSql(kSqlRegras);
    q.open();
    for (; !q.eof(); q.next())
        r.acrescentar({q.field(0).asInt(), q.field(1).asInt(), q.field(2).asString(), q.field(3).asString(),
                       q.field(4).asString()});
    return r;
}

const std::vector<RegraEvento>& RegrasEventos::doEvento(int evento) const
{
    static const std::vector<RegraEvento> nenhuma;
    const auto it = porEvento_.constFind(evento);
    return it == porEvento_.cend() ? nenhuma : *it;
}

std::vector<const RegraEvento*> RegrasEventos::todas() const
{
    std::vector<const RegraEvento*> r;
    for (const std::vector<RegraEvento>& regras : porEvento_)
        for (const RegraEvento& regra : regras)
            r.push_back(&regra);
    std::sort(r.begin(), r.end(), [](const RegraEvento* a, const RegraEvento* b) { return a->CODIGO < b->CODIGO; });
    return r;
}

std::vector<const RegraEvento*> RegrasEventos::universais(int evento) const
{
    std::vector<const RegraEvento*> r;
    for (const RegraEvento& regra : doEvento(evento)) {
        if (regra.REFERENCIA != kReferenciaUniversal)
            break;
        r.push_back(&regra);
    }
    return r;
}

std::vector<const RegraEvento*> RegrasEventos::porPrefixo(int evento, const QString& codigo, int posicao) const
{
    return porReferencia(evento, [&](const QString& referencia) {
        return !referencia.isEmpty() && QStringView(codigo).mid(posicao, referencia.size()) == referencia;
    });
}

std::vector<const RegraEvento*>
RegrasEventos::porReferencia(int evento, const std::function<bool(const QString&)>& corresponde) const
{
    std::vector<const RegraEvento*> r;
    for (const RegraEvento& regra : doEvento(evento)) {
        if (!r.empty()) {
            if (regra.REFERENCIA != r.front()->REFERENCIA)
                break;
            r.push_back(&regra);
        } else if (corresponde(regra.REFERENCIA)) {
            r.push_back(&regra);
        }
    }
    return r;
}

} // namespace tavrin
