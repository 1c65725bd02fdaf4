/*
 * Keeps the rows of TBLOADESPESAS: finds them by a shared eight-column key, locks them, works out
 * their balance, inserts new ones and adds to their amount columns. The functions that take a
 * transaction leave its commit to the caller, so several calls can stand or fall together.
 * executarSerializado supplies such a transaction and repeats the whole block after a conflict.
 * Inside a block, locking through lerFicha comes before decisions that rest on the row or its
 * balance, because other writers of that row are then held off until the transaction ends.
 */
#include "execution/FichaDotacao.h"

#include "core/Funcoes.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "planning/SaldoDotacao.h"

namespace tavrin {

namespace {

// Identifies one appropriation in one year. The placeholders must match the names that comAno
// binds. The statements below append this text while they are being initialized, so it has to stay
// defined above them.
const QString kChave = QStringLiteral(
    "ORGAO = :orgao and FUNCAO = :funcao and SUBFUNCAO = :subfuncao and PROGRAMA = :programa and ACAO = :acao "
    "and NDESP = :ndesp and FONTE = :fonte and ANOLOA = :ano");
const QString kSqlFicha =
    QStringLiteral("select VL_LEIATUAL, CONTROLE, SEQUENCIA, OV, FS from TBLOADESPESAS where ") + kChave;
// Writes OV back to itself: no value changes, but Firebird then holds the row for this transaction
// until it ends.
const QString kSqlTravar = QStringLiteral("update TBLOADESPESAS set OV = OV where ") + kChave;
const QString kSqlUnidade = QStringLiteral("select first 1 UND_GESTORA from TBORGAO where CODIGO = :orgao");
const QString kSqlControleAcao = QStringLiteral(R"(
select first 1 CONTROLE from TBLOADESPESAS
 where ORGAO = :orgao and FUNCAO = :funcao and SUBFUNCAO = :subfuncao and PROGRAMA = :programa and ACAO = :acao
   and ANOLOA = :ano)");
const QString kSqlMaiorControle = QStringLiteral("select max(CONTROLE) from TBLOADESPESAS");
const QString kSqlMaiorSequencia = QStringLiteral("select max(SEQUENCIA) from TBLOADESPESAS");
// A new appropriation starts with every amount at 0,00, as the budget law's
// rows do, so a sum over its columns never turns NULL.
const QString kSqlNovaFicha = QStringLiteral(R"(
insert into TBLOADESPESAS (CONTROLE, SEQUENCIA, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, OV, FS,
                           VL_PROPOSTA, VL_LEIATUAL, VL_ESP, VL_SUP, VL_EXT, VL_ANU, VL_REMANCRED, VL_REMANDEB,
                           VL_VEMES, VL_VEATMES, VL_VEBIM, VL_VPEMES, VL_VPEATMES, VL_VPEBIM, VL_LIQEMPMES,
                           VL_LIQEMPATEMES, VL_LIQEMPBIM, DATALAN, DATACAD, OPERADOR, ANOLOA)
values (:controle, :sequencia, :orgao, :funcao, :subfuncao, :programa, :acao, :ndesp, :fonte, :ov, :fs, 0, 0, 0, 0,
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, :data, :hoje, :operador, :ano))");
// %1 is the column name, filled in twice by a single arg(), since a column can't be a bound
// parameter. coalesce makes a NULL column count as zero; without it the sum would stay NULL.
const QString kSqlMover = QStringLiteral("update TBLOADESPESAS set %1 = coalesce(%1, 0) + :valor where ") + kChave;

db::Params comAno(const ChaveDotacao& c, const QString& ano)
{
    db::Params p = c.params();
    p.push_back({QStringLiteral("ano"), ano});
    return p;
}

} // namespace

db::Params ChaveDotacao::params() const
{
    return {{QStringLiteral("orgao"), orgao},         {QStringLiteral("funcao"), funcao},
            {QStringLiteral("subfuncao"), subfuncao}, {QStringLiteral("programa"), programa},
            {QStringLiteral("acao"), acao},           {QStringLiteral("ndesp"), ndesp},
            {QStringLiteral("fonte"), fonte}};
}

std::optional<FichaDotacao> lerFicha(db::Database& banco, db::Transaction& t, const ChaveDotacao& chave,
                                     const QString& ano, bool travar)
{
    // The lock comes before the select, so the values returned are those of a row nobody else can
    // change any more. The update's row count also serves as the existence test: zero rows means
    // there is nothing to lock or read.
    if (travar && banco.execute(kSqlTravar, comAno(chave, ano), &t) == 0)
        return std::nullopt;
    db::Query q(banco, &t);
    q.setSql(kSqlFicha);
    q.bind(comAno(chave, ano));
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    // Fields are taken by position, so this order must follow the column list of kSqlFicha.
    return FichaDotacao{q.field(0).asCurrency(), q.field(1).asString().trimmed(), q.field(2).asInt(),
                        q.field(3).asString().trimmed(), q.field(4).asString().trimmed()};
}

bool fichaExiste(db::Database& banco, const ChaveDotacao& chave, const QString& ano)
{
    return banco.value(QStringLiteral("select count(*) from TBLOADESPESAS where ") + kChave, comAno(chave, ano))
               .asInteger() > 0;
}

QString unidadeDoOrgao(db::Database& banco, db::Transaction& t, const QString& orgao)
{
    return banco.value(kSqlUnidade, {{QStringLiteral("orgao"), orgao}}, &t).asString().trimmed();
}

Currency saldoDotacaoEm(db::Database& banco, db::Transaction& t, const ChaveDotacao& chave, const QString& ano)
{
    db::Query q(banco, &t);
    q.setSql(SqlSaldoDotacao(false));
    db::Params p = comAno(chave, ano);
    // Month 12 makes the balance cover the whole year: for ano 2024 the parameter is 122024.
    p.push_back({QStringLiteral("competencia"), QStringLiteral("12") + ano});
    q.bind(p);
    q.open();
    auto v = [&q](const char* c) { return q.field(QString::fromLatin1(c)).asCurrency(); };
    // Law value plus credits received, less annulled and reallocated amounts, less commitments net
    // of their annulments, less reservations. With 1000 in the law, 200 supplementary, 50
    // annulled, 300 committed of which 100 annulled, and 25 reserved, the balance is 1000 + 200 -
    // 50 - 200 - 25 = 925.
    return v("VL_LEIATUAL") + v("VALOR_SUP") + v("VALOR_ESP") + v("VALOR_EXT") + v("VALOR_REMANDEB") -
           (v("VALOR_ANU") + v("VALOR_REMANCRED")) - (v("VL_EMP") - v("VL_ANUEMP")) - v("VALOR_RESERVADO");
}

int criarFicha(db::Database& banco, db::Transaction& t, const ChaveDotacao& chave, const QString& ano, QChar ov,
               QChar fs, const QDate& data, const QString& operador)
{
    // NDESP and FONTE are left out on purpose of the lookup: rows of the same action that differ
    // just in those two share one CONTROLE.
    const db::Params acao = {
        {QStringLiteral("orgao"), chave.orgao},         {QStringLiteral("funcao"), chave.funcao},
        {QStringLiteral("subfuncao"), chave.subfuncao}, {QStringLiteral("programa"), chave.programa},
        {QStringLiteral("acao"), chave.acao},           {QStringLiteral("ano"), ano}};
    QString controle = banco.value(kSqlControleAcao, acao, &t).asString().trimmed();
    if (controle.isEmpty())
        controle = CompletarZeros(banco.value(kSqlMaiorControle, {}, &t).asString().trimmed().toLongLong() + 1, 6);
    // The maximum runs over the whole table, not just the year. Reading it reserves nothing:
    // another transaction can arrive at the same number, which is why a caller should be ready to
    // run again, as executarSerializado does with chaveDuplicada.
    const int sequencia = int(banco.value(kSqlMaiorSequencia, {}, &t).asInteger()) + 1;
    db::Params p = comAno(chave, ano);
    p.insert(p.end(), {{QStringLiteral("controle"), controle},
                       {QStringLiteral("sequencia"), sequencia},
                       {QStringLiteral("ov"), QString(ov)},
                       {QStringLiteral("fs"), QString(fs)},
                       {QStringLiteral("data"), data},
                       {QStringLiteral("hoje"), QDate::currentDate()},
                       {QStringLiteral("operador"), operador}});
    banco.execute(kSqlNovaFicha, p, &t);
    return sequencia;
}

// Adds a signed amount, so a negative valor takes credit back. No check is made here that the
// column stays at or above zero.
void moverCredito(db::Database& banco, db::Transaction& t, const ChaveDotacao& chave, const QString& ano,
                  const QString& coluna, Currency valor)
{
    // Exactly one row must change. Any other count throws, so inside executarSerializado the block
    // is abandoned rather than completed with a credit that went nowhere.
    if (banco.execute(
            kSqlMover.arg(coluna),
            [&] {
                db::Params p = comAno(chave, ano);
                p.push_back({QStringLiteral("valor"), valor});
                return p;
            }(),
            &t) != 1)
        throw db::DbError(
            QStringLiteral("Dotação não localizada: %1.%2.%3.%4.%5.%6.%7")
                .arg(chave.orgao, chave.funcao, chave.subfuncao, chave.programa, chave.acao, chave.ndesp, chave.fonte));
}

void executarSerializado(db::Database& banco, const std::function<void(db::Transaction&)>& bloco, bool chaveDuplicada)
{
    // bloco may run up to five times, so whatever it changes outside the transaction must bear
    // being repeated, and values it read in a failed attempt must be read again.
    for (int tentativa = 1;; ++tentativa) {
        try {
            banco.atomically(bloco);
            return;
        } catch (const db::DbError& e) {
            const bool conflito = e.hasCode(db::DbError::kUpdateConflict) || e.hasCode(db::DbError::kLockConflict) ||
                                  (chaveDuplicada && e.isUniqueKey());
            // The fifth conflict is passed on to the caller, and so is any other database error at
            // its first occurrence. Without chaveDuplicada a unique key violation counts as such
            // an error, since repeating would not help a block that takes no number.
            if (!conflito || tentativa >= 5)
                throw;
        }
    }
}

} // namespace tavrin
