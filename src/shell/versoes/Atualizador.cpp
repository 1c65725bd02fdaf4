#include "shell/versoes/Atualizador.h"

#include "core/Contexto.h"
#include "db/DbError.h"
#include "db/Query.h"

#include <QFile>
#include <QStringDecoder>

namespace tavrin {

namespace {

const QString kSqlTabela = QStringLiteral(R"(
select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = upper(:t))");

const QString kSqlColuna = QStringLiteral(R"(
select count(*) from RDB$RELATION_FIELDS
 where RDB$RELATION_NAME = upper(:t) and RDB$FIELD_NAME = upper(:c))");

const QString kSqlRestricao = QStringLiteral(R"(
select count(*) from RDB$RELATION_CONSTRAINTS where RDB$CONSTRAINT_NAME = upper(:n))");

const QString kSqlIndice = QStringLiteral(R"(
select count(*) from RDB$INDICES where RDB$INDEX_NAME = upper(:n))");

const QString kSqlGerador = QStringLiteral(R"(
select count(*) from RDB$GENERATORS where RDB$GENERATOR_NAME = upper(:n))");

const QString kSqlGatilho = QStringLiteral(R"(
select count(*) from RDB$TRIGGERS where RDB$TRIGGER_NAME = upper(:n))");

const QString kSqlNaoNula = QStringLiteral(R"(
select coalesce(rf.RDB$NULL_FLAG, f.RDB$NULL_FLAG, 0)
  from RDB$RELATION_FIELDS rf join RDB$FIELDS f on f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE
 where rf.RDB$RELATION_NAME = upper(:t) and rf.RDB$FIELD_NAME = upper(:c))");

const QString kSqlTamanho = QStringLiteral(R"(
select coalesce(f.RDB$CHARACTER_LENGTH, 0)
  from RDB$RELATION_FIELDS rf join RDB$FIELDS f on f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE
 where rf.RDB$RELATION_NAME = upper(:t) and rf.RDB$FIELD_NAME = upper(:c))");

const QString kSqlColunasRestricao = QStringLiteral(R"(
select trim(s.RDB$FIELD_NAME) as COLUNA
  from RDB$RELATION_CONSTRAINTS rc join RDB$INDEX_SEGMENTS s on s.RDB$INDEX_NAME = rc.RDB$INDEX_NAME
 where rc.RDB$CONSTRAINT_NAME = upper(:n)
 order by s.RDB$FIELD_POSITION)");

const QString kSqlVersao =
    QStringLiteral("update TBNOTAS set CONTROLEVERSAO = :v where coalesce(CONTROLEVERSAO, 0) < :v");

} // namespace

Atualizador::Atualizador(db::Database& banco) : banco_(banco), ano_(ctx().AnoExercicio), pasta_(ctx().PastaPrograma)
{}

bool Atualizador::tabela(const QString& nome) const
{
    return banco_.value(kSqlTabela, {{"t", nome}}).asInt() > 0;
}

bool Atualizador::coluna(const QString& tabela, const QString& coluna) const
{
    return banco_.value(kSqlColuna, {{"t", tabela}, {"c", coluna}}).asInt() > 0;
}

bool Atualizador::restricao(const QString& nome) const
{
    return banco_.value(kSqlRestricao, {{"n", nome}}).asInt() > 0;
}

bool Atualizador::indice(const QString& nome) const
{
    return banco_.value(kSqlIndice, {{"n", nome}}).asInt() > 0;
}

bool Atualizador::gerador(const QString& nome) const
{
    return banco_.value(kSqlGerador, {{"n", nome}}).asInt() > 0;
}

bool Atualizador::gatilho(const QString& nome) const
{
    return banco_.value(kSqlGatilho, {{"n", nome}}).asInt() > 0;
}

bool Atualizador::naoNula(const QString& tabela, const QString& coluna) const
{
    return banco_.value(kSqlNaoNula, {{"t", tabela}, {"c", coluna}}).asInt() != 0;
}

int Atualizador::tamanhoTexto(const QString& tabela, const QString& coluna) const
{
    return banco_.value(kSqlTamanho, {{"t", tabela}, {"c", coluna}}).asInt();
}

QStringList Atualizador::colunasRestricao(const QString& nome) const
{
    db::Query q(banco_);
    q.setSql(kSqlColunasRestricao);
    q.bind("n", nome);
    q.open();
    QStringList out;
    for (; !q.eof(); q.next())
        out << q.field("COLUNA").asString();
    return out;
}

void Atualizador::ddl(const QString& sql)
{
    banco_.executeRaw(sql);
}

void Atualizador::criarTabela(const QString& nome, const QString& ddlCompleto)
{
    if (!tabela(nome))
        ddl(ddlCompleto);
}

void Atualizador::soltarTabela(const QString& nome)
{
    if (tabela(nome))
        ddl(QStringLiteral("DROP TABLE ") + nome);
}

void Atualizador::criarIndice(const QString& nome, const QString& corpo)
{
    if (!indice(nome))
        ddl(corpo);
}

void Atualizador::soltarIndice(const QString& nome)
{
    if (indice(nome))
        ddl(QStringLiteral("DROP INDEX ") + nome);
}

void Atualizador::adicionarColuna(const QString& tabela, const QString& coluna, const QString& tipo)
{
    if (this->coluna(tabela, coluna))
        return;
    // A compulsory column is added empty and then made compulsory: the
    // server refuses NOT NULL in the ADD while any old row version remains.
    QString semNulo = tipo;
    const bool naoNula = semNulo.endsWith(QStringLiteral(" NOT NULL"));
    if (naoNula)
        semNulo.chop(9);
    ddl(QStringLiteral("ALTER TABLE %1 ADD %2 %3").arg(tabela, coluna, semNulo));
    if (naoNula)
        definirNaoNula(tabela, coluna, true);
}

void Atualizador::soltarColuna(const QString& tabela, const QString& coluna)
{
    if (this->coluna(tabela, coluna))
        ddl(QStringLiteral("ALTER TABLE %1 DROP %2").arg(tabela, coluna));
}

void Atualizador::renomearColuna(const QString& tabela, const QString& de, const QString& para)
{
    if (coluna(tabela, de) && !coluna(tabela, para))
        ddl(QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TO %3").arg(tabela, de, para));
}

void Atualizador::criarRestricao(const QString& tabela, const QString& nome, const QString& corpo)
{
    if (!restricao(nome))
        ddl(QStringLiteral("ALTER TABLE %1 ADD CONSTRAINT %2 %3").arg(tabela, nome, corpo));
}

void Atualizador::soltarRestricao(const QString& tabela, const QString& nome)
{
    if (restricao(nome))
        ddl(QStringLiteral("ALTER TABLE %1 DROP CONSTRAINT %2").arg(tabela, nome));
}

void Atualizador::definirNaoNula(const QString& tabela, const QString& coluna, bool naoNula)
{
    if (this->naoNula(tabela, coluna) != naoNula)
        ddl(QStringLiteral("ALTER TABLE %1 ALTER %2 %3")
                .arg(tabela, coluna, naoNula ? QStringLiteral("SET NOT NULL") : QStringLiteral("DROP NOT NULL")));
}

void Atualizador::alargarTexto(const QString& tabela, const QString& coluna, const QString& tipo, int tamanho)
{
    if (tamanhoTexto(tabela, coluna) < tamanho)
        ddl(QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TYPE %3(%4)").arg(tabela, coluna, tipo).arg(tamanho));
}

bool Atualizador::tolerante(const QString& sql)
{
    try {
        ddl(sql);
        return true;
    } catch (const db::DbError&) {
        return false;
    }
}

int Atualizador::exec(db::Transaction& t, const QString& sql, const db::Params& p)
{
    return banco_.execute(sql, p, &t);
}

db::Value Atualizador::valor(db::Transaction& t, const QString& sql, const db::Params& p)
{
    return banco_.value(sql, p, &t);
}

bool Atualizador::execTolerante(db::Transaction& t, const QString& sql, const db::Params& p)
{
    try {
        banco_.execute(sql, p, &t);
        return true;
    } catch (const db::DbError&) {
        return false;
    }
}

void Atualizador::dados(const std::function<void(db::Transaction&)>& bloco)
{
    banco_.atomically(bloco);
}

void Atualizador::concluir(int versao, const std::function<void(db::Transaction&)>& bloco)
{
    banco_.atomically([&](db::Transaction& t) {
        if (banco_.execute(kSqlVersao, {{"v", versao}}, &t) == 0)
            throw PassoJaFeito();
        if (bloco)
            bloco(t);
    });
}

QString Atualizador::caminhoScript(const QString& arquivo) const
{
    return pasta_ + arquivo;
}

QString Atualizador::textoScript(const QString& arquivo) const
{
    QFile f(caminhoScript(arquivo));
    if (!f.open(QIODevice::ReadOnly))
        throw FalhaPasso(QStringLiteral("arquivo %1 não encontrado na pasta do programa").arg(arquivo));
    const QByteArray bytes = f.readAll();
    auto codificacao = QStringConverter::encodingForData(bytes);
    QStringDecoder decodificador(codificacao.value_or(QStringConverter::Utf8));
    return decodificador(bytes);
}

int Atualizador::script(db::Transaction& t, const QString& arquivo)
{
    const QString texto = textoScript(arquivo);
    int numero = 0;
    int executadas = 0;
    db::Query q(banco_, &t);
    for (const QString& bruta : texto.split(u'\n')) {
        ++numero;
        QString linha = bruta.trimmed();
        while (linha.endsWith(u';'))
            linha.chop(1);
        if (linha.isEmpty())
            continue;
        try {
            q.setSql(linha);
            q.exec();
        } catch (const db::DbError& e) {
            throw FalhaPasso(QStringLiteral("%1, linha %2: %3").arg(arquivo).arg(numero).arg(e.message()));
        }
        ++executadas;
    }
    return executadas;
}

} // namespace tavrin
