#include "LeituraSagres.h"

#include "AnoGeradoSagres.h"
#include "core/Windows1252.h"
#include "db/Query.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace tavrin::test {

SomaSelecao somaSelecao(db::Database& banco, const QString& sql, const QString& competencia, const QString& unidade)
{
    db::Query q(banco);
    q.setSql(sql);
    q.bind(QStringLiteral("c"), competencia);
    q.bind(QStringLiteral("ug"), unidade);
    q.open();
    return {q.field(0).asInt(), q.field(1).asCurrency()};
}

std::vector<RegistroLido> lerArquivoSagres(const QString& caminho, const RecordLayout& layout, Codificacao codificacao)
{
    std::vector<RegistroLido> lidos;
    const QByteArray bytes = lerBytes(caminho);
    EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF")) << "BOM em " << caminho.toStdString();
    if (bytes.isEmpty())
        return lidos;
    EXPECT_TRUE(bytes.endsWith("\r\n")) << caminho.toStdString();
    QList<QByteArray> linhas = bytes.split('\n');
    linhas.removeLast(); // after the last line's end
    static const QRegularExpression kValor(QStringLiteral("^(\\d{13}|-\\d{12}),\\d{2}$"));
    int numero = 0;
    for (QByteArray linha : linhas) {
        ++numero;
        SCOPED_TRACE(QStringLiteral("%1, linha %2").arg(caminho).arg(numero).toStdString());
        EXPECT_TRUE(linha.endsWith('\r'));
        linha.chop(1);
        EXPECT_FALSE(linha.contains('\r'));
        QString texto;
        if (codificacao == Codificacao::Utf8) {
            texto = QString::fromUtf8(linha);
            EXPECT_EQ(texto.toUtf8(), linha) << "não é UTF-8";
        } else {
            texto = textoWindows1252(linha);
            EXPECT_EQ(bytesWindows1252(texto), linha) << "não é Windows-1252";
        }
        try {
            RegistroLido r = lerRegistro(layout, texto);
            for (const CampoFixo& c : layout.campos) {
                SCOPED_TRACE(c.nome.toStdString());
                if (c.kind == Kind::Number)
                    EXPECT_TRUE(r.numero(c.nome).has_value()) << r.bruto(c.nome).toStdString();
                else if (c.kind == Kind::Money)
                    EXPECT_TRUE(kValor.match(r.bruto(c.nome)).hasMatch()) << r.bruto(c.nome).toStdString();
                else if (c.kind == Kind::Date) // an empty date is blanks
                    EXPECT_TRUE(r.data(c.nome).isValid() || r.bruto(c.nome).trimmed().isEmpty())
                        << r.bruto(c.nome).toStdString();
            }
            lidos.push_back(std::move(r));
        } catch (const FalhaArquivo& f) {
            ADD_FAILURE() << f.motivo().toStdString();
        }
    }
    return lidos;
}

} // namespace tavrin::test
