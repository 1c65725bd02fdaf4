/*
 * Builds the lists of chart accounts that can be related for one kind and compares codes against
 * them. The query on TBPCONTAS is the only database access here; the pre-fill and the check of
 * typed codes are linear searches over lists the caller hands in.
 */
#include "interchange/RelacionamentoContas.h"

#include "db/Database.h"
#include "db/Query.h"

#include <algorithm>

namespace tavrin {

namespace {

QString comZeros(int codigo)
{
    // Pads without cutting: 123 becomes 00123, and a code longer than five digits stays whole.
    return QString::number(codigo).rightJustified(5, QLatin1Char('0'));
}

} // namespace

std::vector<ContaRelacionavel> contasRelacionaveis(db::Database& banco, TipoRelacionamento tipo, bool recarga)
{
    QString filtro;
    switch (tipo) {
    case TipoRelacionamento::Bancarias:
        filtro = QStringLiteral("ACEITALAN = 'S' and TIPOCONTA = '1'");
        break;
    case TipoRelacionamento::Extraorcamentarias:
        // Without `recarga` a value such as 1 passes while 0, 4 and 5 do not; a null EXTRAORC
        // passes neither form.
        filtro =
            recarga ? QStringLiteral("EXTRAORC = 1") : QStringLiteral("EXTRAORC <> 0 and not ") + kFiltroContasRestos;
        break;
    case TipoRelacionamento::Transferencias:
        filtro = QStringLiteral("substring(CONTABIL_PCASP from 1 for 3) in ('351', '451', '357', '457')");
        break;
    }
    std::vector<ContaRelacionavel> r;
    db::Query q(banco);
    q.setSql(QStringLiteral("select CODIGO, DESCRICAO from TBPCONTAS where %1 order by CODIGO").arg(filtro));
    q.open();
    for (; !q.eof(); q.next())
        r.push_back({q.field(0).asInt(), q.field(1).asString()});
    return r;
}

QString codigoRelacionadoAutomatico(const ContaRelacionavel& anterior, const std::vector<ContaRelacionavel>& atuais)
{
    for (const ContaRelacionavel& c : atuais)
        if (c.codigo == anterior.codigo && c.descricao == anterior.descricao)
            return comZeros(c.codigo);
    return {};
}

QStringList codigosNaoEncontrados(const QStringList& digitados, const std::vector<ContaRelacionavel>& atuais)
{
    QStringList faltam;
    for (const QString& texto : digitados) {
        if (texto.trimmed().isEmpty())
            continue;
        // Text that is not an integer leaves `numero` false and is reported as not found; " 00123"
        // is read as 123 and matches that code.
        bool numero = false;
        const int codigo = texto.trimmed().toInt(&numero);
        const bool existe = numero && std::any_of(atuais.begin(), atuais.end(),
                                                  [codigo](const ContaRelacionavel& c) { return c.codigo == codigo; });
        if (!existe)
            faltam << texto;
    }
    return faltam;
}

} // namespace tavrin
