#include "exports/governo/UnidadeGestoraArquivo.h"

#include "db/Query.h"

#include <QStringList>

namespace tavrin {

namespace {

const QString kOnde = QStringLiteral("Tabelas → \"Informações da Unidade Gestora\"");

// The first managing unit registered without its code.
const QString kSqlUnidadeSemCodigo = QStringLiteral(R"(
select first 1 RAZSOC, CNPJ from TBEMPRESA
 where UND_GESTORA is null or trim(UND_GESTORA) = ''
 order by RAZSOC)");

} // namespace

QString msgUnidadeGestoraNaoCadastrada(const QString& codigo, const QString& unidade)
{
    const QString onde = QStringLiteral("cadastre-a em ") + kOnde + u'.';
    const QString nome = unidade.trimmed();
    if (codigo.trimmed().isEmpty())
        return (nome.isEmpty() ? QStringLiteral("A unidade de trabalho") : u'"' + nome + u'"') +
               QStringLiteral(" não tem unidade gestora cadastrada: ") + onde;
    return QStringLiteral("A unidade gestora ") + codigo.trimmed() +
           (nome.isEmpty() ? QString() : QStringLiteral(" de \"") + nome + u'"') +
           QStringLiteral(" não está cadastrada: ") + onde;
}

QString msgUnidadeGestoraNaoCadastrada(db::Database& banco, const QString& codigo, const QString& unidade)
{
    if (!codigo.trimmed().isEmpty())
        return msgUnidadeGestoraNaoCadastrada(codigo, unidade);
    db::Query q(banco);
    q.setSql(kSqlUnidadeSemCodigo);
    q.open();
    if (q.eof())
        return msgUnidadeGestoraNaoCadastrada(codigo, unidade);
    QStringList falta{QStringLiteral("o código da unidade gestora")};
    if (q.field("CNPJ").asString().trimmed().isEmpty())
        falta << QStringLiteral("o C.N.P.J.");
    const QString nome = unidade.trimmed();
    return QStringLiteral("A unidade gestora \"%1\"%2 está cadastrada sem %3: informe-%4 em %5.")
        .arg(q.field("RAZSOC").asString().trimmed(),
             nome.isEmpty() ? QString() : QStringLiteral(" de \"") + nome + u'"', falta.join(QStringLiteral(" e sem ")),
             falta.size() > 1 ? QStringLiteral("os") : QStringLiteral("o"), kOnde);
}

} // namespace tavrin
