#include "registries/EventosContabeis.h"

#include "core/Contexto.h"
#include "core/Interaction.h"
#include "db/DbError.h"
#include "kit/Mascaras.h"
#include "core/Mensagens.h"

#include <QDate>

namespace tavrin {

namespace {

const QString kSqlPrimeiraRegraDoEvento = QStringLiteral(R"(
select first 1 CODIGO from TBEVENTO_CONTABIL where EVENTO = :evento order by EVENTO, CONTA_DEB, CONTA_CRED)");
const QString kSqlMaiorCodigoEvento = QStringLiteral(R"(select max(CODIGO) from TBEVENTO_CONTABIL)");
const QString kSqlInserirRegra = QStringLiteral(R"(
insert into TBEVENTO_CONTABIL (CODIGO, EVENTO, CONTA_DEB, CONTA_CRED, REFERENCIA, PADRAO, DATACAD, OPERADOR)
values (:codigo, :evento, :deb, :cred, :referencia, 'N', :data, :operador))");
const QString kSqlPadrao = QStringLiteral(R"(select PADRAO from TBEVENTO_CONTABIL where CODIGO = :codigo)");
const QString kSqlApagarRegra = QStringLiteral(R"(delete from TBEVENTO_CONTABIL where CODIGO = :codigo)");

} // namespace

const QString kSqlEventos = QStringLiteral(R"(select * from TBEVENTO order by CODIGO)");
const QString kSqlRegrasEventos =
    QStringLiteral(R"(select * from TBEVENTO_CONTABIL order by EVENTO, CONTA_DEB, CONTA_CRED)");
const QString kSqlContasEscrituradas =
    QStringLiteral(R"(select * from TBCONTABIL_PCASP where ESCRITURACAO = 'S' order by CODIGO)");

void rotularRegrasEventos(db::Dataset& regras)
{
    const struct {
        const char* coluna;
        const char* rotulo;
        QString formato, mascara;
    } colunas[] = {
        {"CODIGO", "Código", QStringLiteral("000000"), {}},
        {"EVENTO", "Evento", QStringLiteral("00"), {}},
        {"CONTA_DEB", "Conta de Débito", {}, kMascaraContaPcasp},
        {"CONTA_CRED", "Conta Crédito", {}, kMascaraContaPcasp},
        {"REFERENCIA", "Referência", {}, {}},
        {"PADRAO", "Evento Padrão", {}, {}},
    };
    for (int i = 0; i < regras.fieldCount(); ++i)
        regras.fieldAt(i).setVisible(false);
    for (const auto& c : colunas) {
        if (regras.fieldIndex(QString::fromLatin1(c.coluna)) < 0)
            continue;
        regras.field(QString::fromLatin1(c.coluna))
            .setVisible(true)
            .setLabel(QString::fromUtf8(c.rotulo))
            .setFormat(c.formato)
            .setMask(c.mascara);
    }
}

std::optional<int> localizarEvento(db::Database& banco, const QString& texto)
{
    bool ok = false;
    const int evento = texto.trimmed().toInt(&ok);
    if (!ok) {
        ui().warning(kMsgEventoNaoLocalizado);
        return std::nullopt;
    }
    const db::Value codigo = banco.value(kSqlPrimeiraRegraDoEvento, {{"evento", evento}});
    if (codigo.isNull())
        return std::nullopt;
    return codigo.asInt();
}

bool gravarEventoContabil(db::Database& banco, EventoContabil& regra)
{
    // The reference is kept as typed: the engine matches its length.
    if (!regra.EVENTO || regra.CONTA_DEB.isEmpty() || regra.CONTA_CRED.isEmpty() || regra.REFERENCIA.isEmpty()) {
        ui().warning(kMsgInformacoesInvalidas, kCaptionSistema);
        return false;
    }
    if (!ui().question(kCaptionSistema, kMsgConfirmarGravacaoEvento))
        return false;
    try {
        int codigo = 0;
        banco.atomically([&](db::Transaction& t) {
            codigo = int(banco.value(kSqlMaiorCodigoEvento, {}, &t).asInteger()) + 1;
            banco.execute(kSqlInserirRegra,
                          {{"codigo", codigo},
                           {"evento", *regra.EVENTO},
                           {"deb", regra.CONTA_DEB},
                           {"cred", regra.CONTA_CRED},
                           {"referencia", regra.REFERENCIA},
                           {"data", QDate::currentDate()},
                           {"operador", ctx().CpfOperador}},
                          &t);
        });
        regra.CODIGO = codigo;
    } catch (const db::DbError&) {
        ui().error(kMsgEventoJaCadastrado);
        return false;
    }
    return true;
}

bool excluirEventoContabil(db::Database& banco, int codigo)
{
    if (banco.value(kSqlPadrao, {{"codigo", codigo}}).asString() != QStringLiteral("N")) {
        ui().warning(kMsgEventoPadrao);
        return false;
    }
    if (!ui().question(kCaptionAtencao, kMsgConfirmaDelecaoEvento))
        return false;
    try {
        banco.execute(kSqlApagarRegra, {{"codigo", codigo}});
    } catch (const db::DbError&) {
        ui().warning(kMsgEventoComReferencia);
        return false;
    }
    return true;
}

} // namespace tavrin
